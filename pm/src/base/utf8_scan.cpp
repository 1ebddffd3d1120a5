// Sixteen-byte kernels for counting code points and line ends.
#include "base/utf8_scan.h"

#include "base/utf8.h"

#include <cstring>

namespace pm::utf8 {
namespace {

// Sum of the 16 lanes, each at most 255.
std::size_t lane_sum(V16 v) {
    std::uint64_t half[2];
    std::memcpy(half, &v, sizeof half);
    std::size_t sum = 0;
    for (std::uint64_t h : half) {
        // Pairs of bytes into 16-bit lanes first, so that the multiply-add cannot overflow.
        std::uint64_t pairs = (h & 0x00FF00FF00FF00FFull) + ((h >> 8) & 0x00FF00FF00FF00FFull);
        sum += static_cast<std::size_t>((pairs * 0x0001000100010001ull) >> 48);
    }
    return sum;
}

// Masks are 0xFF per matching lane; subtracting one adds 1 to a counting lane.
V16 starts_mask(V16 v) {
    return (V16)((v & 0xC0) != 0x80);
}
V16 lf_mask(V16 v) {
    return (V16)(v == '\n');
}

} // namespace

bool is_ascii(std::string_view text) {
    return plain_run<RunStops{}>(text.data(), text.size()) == text.size();
}

Counts count_block64(const char* p) {
    V16 cps{};
    V16 lfs{};
    for (int i = 0; i < 64; i += 16) {
        const V16 v = load16(p + i);
        cps -= starts_mask(v);
        lfs -= lf_mask(v);
    }
    return {lane_sum(cps), lane_sum(lfs)};
}

Counts count(std::string_view text) {
    const char* p = text.data();
    const std::size_t n = text.size();
    Counts c;
    std::size_t i = 0;
    // Up to 255 blocks per lane sum keep each lane below 256.
    while (i + 16 <= n) {
        V16 cps{};
        V16 lfs{};
        for (int blocks = 0; blocks < 255 && i + 16 <= n; ++blocks, i += 16) {
            const V16 v = load16(p + i);
            cps -= starts_mask(v);
            lfs -= lf_mask(v);
        }
        c.code_points += lane_sum(cps);
        c.line_ends += lane_sum(lfs);
    }
    for (; i < n; ++i) {
        const auto b = static_cast<unsigned char>(p[i]);
        c.code_points += is_continuation(b) ? 0 : 1;
        c.line_ends += b == '\n' ? 1 : 0;
    }
    return c;
}

} // namespace pm::utf8
