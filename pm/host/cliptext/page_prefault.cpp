// Faults a buffer's pages in on a thread of its own, ahead of the buffer's first use.
#include "page_prefault.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace pm::cliptext {

namespace {

// Small enough that a stop request is seen within a few milliseconds.
constexpr std::uintptr_t kStep = std::uintptr_t{2} << 20;

} // namespace

PagePrefault::~PagePrefault() {
    stop_ = true;
    if (thread_.joinable()) {
        thread_.join();
    }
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
             at < end && !stop_; at += kStep) {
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
