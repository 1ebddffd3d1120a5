// Counts over the store's text in its units: code points, line ends, and where a count is
// reached.
#pragma once

#include "base/utf8.h"
#include "base/utf8_scan.h"
#include "mle/text_units.h"

#include <cstddef>
#include <string_view>

namespace pm::mle::scan {

// How much of a text lies before some place in it.
struct Totals {
    ByteCount bytes = 0;
    Ipt cps = 0;
    LineIndex lfs = 0;

    Totals& operator+=(const Totals& o) {
        bytes += o.bytes;
        cps += o.cps;
        lfs += o.lfs;
        return *this;
    }
    Totals& operator-=(const Totals& o) {
        bytes -= o.bytes;
        cps -= o.cps;
        lfs -= o.lfs;
        return *this;
    }
    friend Totals operator+(Totals a, const Totals& b) { return a += b; }
    friend Totals operator-(Totals a, const Totals& b) { return a -= b; }
    friend bool operator==(const Totals&, const Totals&) = default;
};

// `counts` of `bytes` bytes in the store's units.
inline Totals totals_of(std::size_t bytes, const utf8::Counts& counts) {
    return {static_cast<ByteCount>(bytes), static_cast<Ipt>(counts.code_points),
            static_cast<LineIndex>(counts.line_ends)};
}

inline Totals count(std::string_view text) {
    return totals_of(text.size(), utf8::count(text));
}

// Advances over whole code points of `text` while `fits(totals so far)` holds and returns where
// it stopped. `fits` must be monotone: if it holds for some totals it holds for smaller ones.
// Whole 64-byte blocks are taken at once; a block may end inside a code point, which is why
// the last step backs up to that code point's first byte before going on one by one.
template <class Fits>
Totals advance_while(std::string_view text, Fits fits) {
    const char* p = text.data();
    const auto n = static_cast<ByteCount>(text.size());
    Totals t;
    while (t.bytes + 64 <= n) {
        const Totals next = t + totals_of(64, utf8::count_block64(p + t.bytes));
        if (!fits(next)) {
            break;
        }
        t = next;
    }
    if (t.bytes < n && utf8::is_continuation(static_cast<unsigned char>(p[t.bytes]))) {
        while (utf8::is_continuation(static_cast<unsigned char>(p[t.bytes]))) {
            --t.bytes;
        }
        --t.cps;
    }
    while (t.bytes < n) {
        const auto lead = static_cast<unsigned char>(p[t.bytes]);
        const Totals next{t.bytes + static_cast<ByteCount>(utf8::sequence_length(lead)), t.cps + 1,
                          t.lfs + (lead == '\n' ? 1 : 0)};
        if (!fits(next)) {
            break;
        }
        t = next;
    }
    return t;
}

} // namespace pm::mle::scan
