// Fast paths over long UTF-8 texts: runs of plain ASCII, and counts of code points and line
// ends, sixteen bytes at a time.
#pragma once

#include "base/vector16.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pm::utf8 {

// The ASCII bytes besides every byte >= 0x80 at which a plain run ends: those that a caller
// converts (CR, LF, NUL).
struct RunStops {
    bool cr = false;
    bool lf = false;
    bool nul = false;
};

// Finds the first byte of sixteen that ends a plain run. A byte class that is not asked for is
// matched against 0x80, which stops a run anyway, so that every block costs the same compares.
class PlainRuns {
public:
    explicit PlainRuns(RunStops stops)
        : cr_(splat(stops.cr ? '\r' : kNoStop)), lf_(splat(stops.lf ? '\n' : kNoStop)),
          nul_(splat(stops.nul ? 0 : kNoStop)) {}

    // Index (0..16) of the first of the 16 bytes at `p` that ends a run; 16 when there is none.
    unsigned first_stop(const char* p) const {
        const V16 v = load16(p);
        const V16 hits = (V16)(v >= 0x80) | (V16)(v == cr_) | (V16)(v == lf_) | (V16)(v == nul_);
        return static_cast<unsigned>(first_lane(hits));
    }

    // Length of the run at the start of the `n` bytes at `p`.
    std::size_t length(const char* p, std::size_t n) const { return copy(p, n, nullptr); }
    // length(), copying the run to `out` on the way unless `out` is null. Sixteen bytes at a
    // time, so up to 16 bytes past the run are written.
    std::size_t copy(const char* p, std::size_t n, char* out) const;

private:
    static constexpr unsigned char kNoStop = 0x80;
    static V16 splat(unsigned char c) { return V16{} + c; }

    V16 cr_;
    V16 lf_;
    V16 nul_;
};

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
