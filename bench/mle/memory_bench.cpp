// The store's own memory for 50 MB of ASCII in 40-byte lines, against size + 8 bytes a line.
//
// Counted by a replaced global allocator, and the leaf blocks that big inserts fill.
#include "bench_text.h"
#include "goal.h"

#include "mle/leaf_blocks.h"
#include "mle/text_store.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

// Replacement operator new and delete feed one running total of live heap bytes. The benchmark
// reads that total plus the leaf block bytes before it makes a store and again while the filled
// store is alive, and the difference is the store's cost.
std::atomic<std::int64_t> g_live_bytes{0};

void* counted_alloc(std::size_t n) {
    // malloc(0) may return null, which would be taken for a failure here, so one byte is
    // requested.
    void* p = std::malloc(n == 0 ? 1 : n);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    g_live_bytes += static_cast<std::int64_t>(malloc_usable_size(p));
    return p;
}

void counted_free(void* p) noexcept {
    if (p != nullptr) {
        // The size must be read before the free; it matches what the allocation added.
        g_live_bytes -= static_cast<std::int64_t>(malloc_usable_size(p));
        std::free(p);
    }
}

} // namespace

void* operator new(std::size_t n) {
    return counted_alloc(n);
}
void* operator new[](std::size_t n) {
    return counted_alloc(n);
}
void operator delete(void* p) noexcept {
    counted_free(p);
}
void operator delete[](void* p) noexcept {
    counted_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    counted_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    counted_free(p);
}

namespace pm::mle::bench {
namespace {

void BM_Memory50MBOf40ByteLines(benchmark::State& state) {
    const std::string text = lines_of_40(kFiftyMegabytes);
    // 52428800 bytes make 1310720 lines, so the allowance is 52428800 + 10485760 bytes, or 60 MB.
    const double allowance = static_cast<double>(text.size()) + 8.0 * (text.size() / 40);
    double ratio = 0;
    for (auto _ : state) {
        const auto live = [] {
            return g_live_bytes + static_cast<std::int64_t>(tree::leaf_block_bytes());
        };
        // `text` is already allocated, so it cancels out.
        const std::int64_t before = live();
        auto store = std::make_unique<TextStore>();
        store->insert(0, text);
        store->reset_undo();
        ratio = static_cast<double>(live() - before) / allowance;
        store.reset();
    }
    // From the last iteration only.
    state.counters["store_MB"] = ratio * allowance / (1 << 20);
    state.counters["ratio"] = ratio;
}
BENCHMARK(BM_Memory50MBOf40ByteLines)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Apply(corvane::bench::with_goal);

} // namespace
} // namespace pm::mle::bench
