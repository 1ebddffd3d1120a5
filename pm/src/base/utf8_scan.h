// Fast paths over long UTF-8 texts: runs of plain ASCII, and counts of code points and line
// ends, sixteen bytes at a time.
#pragma once

#include "base/vector16.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace pm::utf8 {

// The ASCII bytes besides every byte >= 0x80 at which a plain run ends: those that a caller
// converts (CR, LF, NUL). A template argument, so that a scan makes only the compares it needs.
struct RunStops {
    bool cr = false;
    bool lf = false;
    bool nul = false;
};

// Index (0..16) of the first of the 16 bytes at `p` that ends a plain run; 16 when none does.
template <RunStops kStops>
unsigned first_stop(const char* p) {
    const V16 v = load16(p);
    V16 hits = (V16)(v >= 0x80);
    if constexpr (kStops.cr)
        hits |= (V16)(v == '\r');
    if constexpr (kStops.lf)
        hits |= (V16)(v == '\n');
    if constexpr (kStops.nul)
        hits |= (V16)(v == 0);
    return static_cast<unsigned>(first_lane(hits));
}

// Length of the plain run at the start of the `n` bytes at `p`, copied to `out` on the way
// unless `out` is null. Sixteen bytes at a time, so up to 16 bytes past the run are written.
template <RunStops kStops>
std::size_t plain_run(const char* p, std::size_t n, char* out = nullptr) {
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        if (out)
            std::memcpy(out + i, p + i, 16);
        if (const unsigned k = first_stop<kStops>(p + i); k < 16)
            return i + k;
    }
    if (i == n)
        return n;
    char tail[16];
    std::memset(tail, ' ', sizeof tail); // never a stop
    std::memcpy(tail, p + i, n - i);
    if (out)
        std::memcpy(out + i, tail, sizeof tail);
    const std::size_t stop = i + first_stop<kStops>(tail);
    return stop < n ? stop : n;
}

bool is_ascii(std::string_view text);

// Code points and line ends in a text; code points are counted by their first byte (every byte
// that is not a continuation byte), which in repaired text is one per character.
struct Counts {
    std::size_t code_points = 0;
    std::size_t line_ends = 0;
};

Counts count(std::string_view text);

// The counts of the 64 bytes at `p`.
Counts count_block64(const char* p);

} // namespace pm::utf8
