// How the store splits the work on a big text over threads, and the threads that do it.
//
// The threads are started for each call (std::jthread) rather than kept in a pool: only work on
// megabytes is split, which takes milliseconds, while starting a thread takes some tens of
// microseconds; between big edits no thread waits idle, and no two stores share anything.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace pm::mle {

struct WorkSplit {
    // Work on fewer than 2 x part_bytes stays on the calling thread. Measured by the store
    // benchmark's BM_InsertSplitPays (an insert cut into eight parts against one thread): the
    // split costs about 0.3 ms more whatever the size (the thread starts and each thread's first
    // allocations), is 1.4 x slower at 512 KiB, 0.85 x at 1 MiB, 0.5 x at 2 MiB and 0.35 x at
    // 50 MB. So a text is split from 1 MiB on, in parts of at least 512 KiB.
    std::size_t part_bytes = std::size_t{512} << 10;
    // The most threads one call uses, the calling one included. Copying and counting text is
    // bound by memory as much as by the cores: more than eight no longer pays.
    unsigned max_threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);

    // How many parts `bytes` of work are cut into: 1 means the single-threaded path.
    std::size_t parts_for(std::size_t bytes) const {
        const std::size_t by_size = part_bytes == 0 ? 1 : bytes / part_bytes;
        return std::max<std::size_t>(1, std::min<std::size_t>(by_size, max_threads));
    }
};

// Calls part(i) for every i in [0, parts), part 0 on the calling thread and each other one on a
// thread of its own, and returns when all are done. An exception thrown by a part is thrown
// again here, once every part has ended.
template <class Part>
void run_parts(std::size_t parts, Part&& part) {
    std::vector<std::exception_ptr> failures(parts);
    auto guarded = [&](std::size_t i) {
        try {
            part(i);
        } catch (...) {
            failures[i] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        threads.reserve(parts > 0 ? parts - 1 : 0);
        for (std::size_t i = 1; i < parts; ++i) {
            threads.emplace_back(guarded, i);
        }
        if (parts > 0) {
            guarded(0);
        }
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

} // namespace pm::mle
