// Faults a buffer's pages in on a thread of its own, ahead of the buffer's first use.
#include "page_prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace pm::cliptext {

namespace {

// Small enough that a hold or a stop is seen within a fraction of a millisecond.
constexpr std::uintptr_t kStep = std::uintptr_t{512} << 10;

} // namespace

PagePrefault::~PagePrefault() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    released_.notify_all();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void PagePrefault::hold(bool held) {
    {
        std::lock_guard lock(mutex_);
        if (held_ == held) {
            return;
        }
        held_ = held;
    }
    if (!held) {
        released_.notify_all();
    }
}

bool PagePrefault::may_go_on() {
    std::unique_lock lock(mutex_);
    released_.wait(lock, [this] { return stop_ || !held_; });
    return !stop_;
}

void PagePrefault::start([[maybe_unused]] const char* begin, [[maybe_unused]] std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    if (running_) {
        return;
    }
    if (thread_.joinable()) {
        thread_.join();
    }
    running_ = true;
    thread_ = std::thread([this, begin, bytes] {
        const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        const auto end = reinterpret_cast<std::uintptr_t>(begin) + bytes;
        for (std::uintptr_t at = reinterpret_cast<std::uintptr_t>(begin) & ~(page - 1);
             at < end && may_go_on(); at += kStep) {
            if (::madvise(reinterpret_cast<void*>(at), std::min(kStep, end - at),
                          MADV_POPULATE_WRITE) != 0) {
                break;
            }
        }
        running_ = false;
    });
#endif
}

} // namespace pm::cliptext
