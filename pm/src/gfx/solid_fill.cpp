// The solid-fill loops: blocks of pixels stored with the widest stores the processor has.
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

// Rows of `width` pixels, `stride` apart: one call for the whole block, so that the rows of a
// window's fill cost no call each.
PM_WIDEST_STORES void store_rows(Rgb* first, std::ptrdiff_t stride, std::size_t width, int height,
                                 Rgb colour) {
    for (int y = 0; y < height; ++y, first += stride)
        std::fill_n(first, width, colour);
}

#undef PM_WIDEST_STORES

// From this many pixels on, a contiguous run (whole rows: a desktop, a maximised window's
// background) is stored with the string store, as memset does: it writes whole cache lines
// without first reading them in, which doubles the speed of a fill much larger than the cache.
// Below it the vector stores win (a 1000-pixel row is faster with them).
constexpr std::size_t kLongRun = 16384;

void store_run(Rgb* first, std::size_t count, Rgb colour) {
#if defined(__x86_64__)
    if (count >= kLongRun) {
        asm volatile("rep stosl" : "+D"(first), "+c"(count) : "a"(colour) : "memory");
        return;
    }
#endif
    store_rows(first, 0, count, 1, colour);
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
        store_run(top_left, std::size_t(width) * std::size_t(height), colour);
        return;
    }
    store_rows(top_left, stride, std::size_t(width), height, colour);
}

} // namespace pm::gfx
