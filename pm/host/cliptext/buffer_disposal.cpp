// Large text buffers freed off the thread that let go of them.
#include "buffer_disposal.h"

#include <system_error>
#include <utility>

namespace pm::cliptext {

BufferDisposal::~BufferDisposal() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void BufferDisposal::dispose(std::string buffer) {
    std::unique_lock lock(mutex_);
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            return; // `buffer` goes here, after the lock
        }
    }
    queue_.push_back(std::move(buffer));
    lock.unlock();
    wake_.notify_one();
}

void BufferDisposal::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        std::vector<std::string> dead = std::exchange(queue_, {});
        lock.unlock();
        dead.clear();
        lock.lock();
        if (stop_ && queue_.empty()) {
            return;
        }
    }
}

} // namespace pm::cliptext
