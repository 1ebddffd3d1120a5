// Lets go of large things on a thread of its own.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace pm {

// Giving tens of megabytes back to the system takes milliseconds (52 MB of touched pages: about
// 3 ms on the machine measured), which pm's thread must not spend between two messages. What is
// handed here is let go on this object's thread, started when the first thing comes; the destructor
// lets go of what is still queued and stops it.
class BackgroundRelease {
public:
    BackgroundRelease() = default;
    ~BackgroundRelease();
    BackgroundRelease(const BackgroundRelease&) = delete;
    BackgroundRelease& operator=(const BackgroundRelease&) = delete;

    void release(std::shared_ptr<const void> held);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::shared_ptr<const void>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace pm
