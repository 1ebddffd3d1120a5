// The thread that lets go of large blocks for pm's thread.
#include "memory/background_release.h"

#include <utility>

namespace pm {

// The flag is set under the mutex so run() can't miss it between testing its condition and going
// to sleep. The join comes after the lock is dropped, because run() needs the mutex to finish.
BackgroundRelease::~BackgroundRelease() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void BackgroundRelease::release(std::shared_ptr<const void> held) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(held));
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    queued_.notify_one();
}

void BackgroundRelease::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // The wait ends with an empty queue only when stopping, so queued blocks are let go first.
        if (queue_.empty())
            return;
        std::shared_ptr<const void> next = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        next.reset();
        lock.lock();
    }
}

} // namespace pm
