// Destroys values on a thread of its own.
#pragma once

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace pm {

// Letting go of a large structure, such as an old version of a big text whose tens of thousands
// of nodes go back to the allocator, takes milliseconds that the thread letting go of it, often
// the UI's, need not wait for. Values are destroyed in the order given, on a thread started with
// the first one, or in place when no thread can be started.
template <class T>
class Disposal {
public:
    Disposal() = default;
    // Destroys what is still queued, then ends the thread.
    ~Disposal() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    Disposal(const Disposal&) = delete;
    Disposal& operator=(const Disposal&) = delete;

    void dispose(T value) {
        std::unique_lock lock(mutex_);
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                return; // `value` goes here, after the lock
            }
        }
        queue_.push_back(std::move(value));
        lock.unlock();
        wake_.notify_one();
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            std::vector<T> dead = std::exchange(queue_, {});
            lock.unlock();
            dead.clear();
            lock.lock();
            if (stop_ && queue_.empty()) {
                return;
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<T> queue_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace pm
