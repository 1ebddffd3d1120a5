// The thread that lets go of large things for the threads that hand them over.
#include "base/background_release.h"

#include <system_error>
#include <utility>

namespace pm {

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
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                return; // `held` goes here, once the lock is let go
            }
        }
        queue_.push_back(std::move(held));
    }
    queued_.notify_one();
}

void BackgroundRelease::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        queued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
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
