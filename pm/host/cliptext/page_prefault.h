// Faults a buffer's pages in on a thread of its own, ahead of the buffer's first use.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

namespace pm::cliptext {

// The pages are made present and writable without their bytes being touched, so the buffer may
// be written, handed on or freed meanwhile: a write that reaches a page first faults it in
// itself, and a range no longer mapped ends the run (one mapped there since is faulted in, never
// changed). Where the system cannot do this (Linux before 5.14), nothing happens.
//
// A run may be held between two steps: page faults beside the UI thread's own work on a big text
// (its build of the text, an export of it) slowed that work several times.
class PagePrefault {
public:
    PagePrefault() = default;
    // Stops at the next step and waits for the thread.
    ~PagePrefault();
    // Owns its thread.
    PagePrefault(const PagePrefault&) = delete;
    PagePrefault& operator=(const PagePrefault&) = delete;

    // Starts on [begin, begin + bytes), unless a run is still under way.
    void start(const char* begin, std::size_t bytes);
    // A held run waits after its current step (a fraction of a millisecond) until it is let go.
    void hold(bool held);

private:
    // Waits while the run is held; false when the run is to stop.
    bool may_go_on();

    std::thread thread_;
    std::atomic<bool> running_ = false;
    std::mutex mutex_;
    std::condition_variable released_;
    bool held_ = false;
    bool stop_ = false;
};

} // namespace pm::cliptext
