// Faults a buffer's pages in on a thread of its own, ahead of the buffer's first use.
#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

namespace pm::cliptext {

// The pages are made present and writable without their bytes being touched, so the buffer may
// be written, handed on or freed meanwhile: a write that reaches a page first faults it in
// itself, and a range no longer mapped ends the run (one mapped there since is faulted in, never
// changed). Where the system cannot do this (Linux before 5.14), nothing happens.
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

private:
    std::thread thread_;
    std::atomic<bool> running_ = false;
    std::atomic<bool> stop_ = false;
};

} // namespace pm::cliptext
