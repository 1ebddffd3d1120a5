// The solid-fill loops: a run of pixels stored with the widest stores the processor has.
#include "gfx/solid_fill.h"

#include <algorithm>

namespace pm::gfx {

namespace {

#if defined(__x86_64__)
// Every x86-64 processor stores 16 bytes at a time; most also store 32 (AVX2), which fills a
// row of a window in two thirds of the time. The loader picks the version this one runs.
#define PM_WIDEST_STORES __attribute__((target_clones("avx2", "default")))
#else
#define PM_WIDEST_STORES
#endif

PM_WIDEST_STORES void store_run(Rgb* first, std::size_t count, Rgb colour) {
    std::fill_n(first, count, colour);
}

#undef PM_WIDEST_STORES

// From this many pixels on (a fill of whole rows: a desktop, a maximised window's background)
// the string store is used, as memset does: it writes whole cache lines without first
// reading them in, which doubles the speed of a fill much larger than the cache. Below it the
// vector stores win (a 1000-pixel row is faster with them).
constexpr std::size_t kLongRun = 16384;

void fill_run(Rgb* first, std::size_t count, Rgb colour) {
#if defined(__x86_64__)
    if (count >= kLongRun) {
        asm volatile("rep stosl" : "+D"(first), "+c"(count) : "a"(colour) : "memory");
        return;
    }
#endif
    store_run(first, count, colour);
}

} // namespace

void fill_block(Rgb* top_left, std::ptrdiff_t stride, int width, int height, Rgb colour) {
    if (width <= 0 || height <= 0)
        return;
    if (width == 1) {
        for (int y = 0; y < height; ++y, top_left += stride)
            *top_left = colour;
        return;
    }
    if (width == stride) {
        fill_run(top_left, std::size_t(width) * std::size_t(height), colour);
        return;
    }
    for (int y = 0; y < height; ++y, top_left += stride)
        fill_run(top_left, std::size_t(width), colour);
}

} // namespace pm::gfx
