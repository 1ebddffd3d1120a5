// Fast counts over the store's text: code points, line ends, and where a count is reached.
#pragma once

#include "mle/text_units.h"

#include <cstddef>
#include <cstring>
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

inline bool is_continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the sequence that a lead byte of valid UTF-8 starts.
inline int sequence_length(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The code point boundary at or before `cut` in valid text `s`.
inline std::size_t boundary_before(std::string_view s, std::size_t cut) {
    while (cut > 0 && cut < s.size() && is_continuation(static_cast<unsigned char>(s[cut]))) {
        --cut;
    }
    return cut;
}

Totals count(std::string_view text);

// The counts of one 64-byte block at `p`: code points are counted by their first byte.
Totals count_block64(const char* p);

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
        Totals next = t + count_block64(p + t.bytes);
        if (!fits(next)) {
            break;
        }
        t = next;
    }
    if (t.bytes < n && is_continuation(static_cast<unsigned char>(p[t.bytes]))) {
        while (is_continuation(static_cast<unsigned char>(p[t.bytes]))) {
            --t.bytes;
        }
        --t.cps;
    }
    while (t.bytes < n) {
        const auto lead = static_cast<unsigned char>(p[t.bytes]);
        Totals next{t.bytes + sequence_length(lead), t.cps + 1, t.lfs + (lead == '\n' ? 1 : 0)};
        if (!fits(next)) {
            break;
        }
        t = next;
    }
    return t;
}

} // namespace pm::mle::scan
