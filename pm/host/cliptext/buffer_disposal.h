// Frees large text buffers on a thread of its own.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace pm::cliptext {

// Giving tens of megabytes back to the system takes milliseconds (18 ms for a 200 MB text here)
// that the thread letting go of a text, often the UI's, need not wait for.
class BufferDisposal {
public:
    BufferDisposal() = default;
    // Frees what is still queued, then ends the thread.
    ~BufferDisposal();
    BufferDisposal(const BufferDisposal&) = delete;
    BufferDisposal& operator=(const BufferDisposal&) = delete;

    // Frees `buffer` soon, on the disposal's thread (started with the first buffer); in place
    // when no thread can be started.
    void dispose(std::string buffer);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::string> queue_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace pm::cliptext
