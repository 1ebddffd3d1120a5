// How the store splits the work on a big text over threads, and the threads that do it.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pm::mle {

struct WorkSplit {
    // Work on fewer than 2 x part_bytes stays on the calling thread. Measured by the store
    // benchmark's BM_InsertSplitPays (an insert cut into twelve parts on threads already
    // started, against one thread): 1.7 x slower at 64 KiB, even at 128 KiB, 0.8 x at 256 KiB,
    // 0.44 x at 512 KiB, 0.29 x at 1 MiB and 0.31 x at 50 MB. So a text is split from 128 KiB
    // on, in parts of at least 64 KiB.
    std::size_t part_bytes = std::size_t{64} << 10;
    // The most threads one call uses, the calling one included. Copying and counting text is
    // bound by memory and by page faults as much as by the cores: measured in the stall
    // benchmarks, twelve threads beat eight by a third on 200 MB, and more no longer paid.
    unsigned max_threads = std::clamp(std::thread::hardware_concurrency(), 1u, 12u);
    // A part of at least this many bytes of new text builds its leaves in leaf blocks of its own
    // (leaf_blocks.h); a smaller one through malloc, whose arenas grow quickly enough for it and
    // which does not map a block for a few leaves.
    std::size_t block_part_bytes = std::size_t{1} << 20;

    // How many parts `bytes` of work are cut into: 1 means the single-threaded path.
    std::size_t parts_for(std::size_t bytes) const {
        const std::size_t by_size = part_bytes == 0 ? 1 : bytes / part_bytes;
        return std::max<std::size_t>(1, std::min<std::size_t>(by_size, max_threads));
    }
};

// The threads of one store, kept between calls rather than started for each: a thread started
// for a call costs tens of microseconds, and milliseconds when another thread of the process
// is mapping memory at that moment (the clipboard agent faults in its next buffer just when a
// big text comes in). They belong to the store, not to a service shared by every window: the
// store's calls come from one thread, one at a time, so nothing waits for another window's
// work, and the threads end with the store. They wait, using nothing, until a call has parts for
// them; the calling thread takes parts too.
class Workers {
public:
    explicit Workers(const WorkSplit& split) : split_(split) {}
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    const WorkSplit& split() const { return split_; }
    // Starts the threads now, ahead of the first call that needs them.
    void start();
    // Calls part(i) for every i in [0, parts) and returns when all are done. An exception
    // thrown by a part is thrown again here, once every part has ended.
    void run(std::size_t parts, const std::function<void(std::size_t)>& part);

private:
    void serve();
    // Takes the next part of the job, or returns false when none is left.
    bool take(std::size_t& index);
    void finished();

    WorkSplit split_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(std::size_t)>* job_ = nullptr;
    std::size_t next_ = 0;
    std::size_t parts_ = 0;
    std::size_t unfinished_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

} // namespace pm::mle
