// Counting kernels over 16-byte vectors (GCC/Clang vector extensions, so any target works).
#include "mle/utf8_scan.h"

#include "mle/vector16.h"

#include <cstdint>
#include <cstring>

namespace pm::mle::scan {
namespace {

// Sum of the 16 lanes, each at most 255.
std::int64_t lane_sum(V16 v) {
    std::uint64_t half[2];
    std::memcpy(half, &v, sizeof half);
    std::int64_t sum = 0;
    for (std::uint64_t h : half) {
        // Pairs of bytes into 16-bit lanes first, so that the multiply-add cannot overflow.
        std::uint64_t pairs = (h & 0x00FF00FF00FF00FFull) + ((h >> 8) & 0x00FF00FF00FF00FFull);
        sum += static_cast<std::int64_t>((pairs * 0x0001000100010001ull) >> 48);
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

Totals count_block64(const char* p) {
    V16 cps{};
    V16 lfs{};
    for (int i = 0; i < 64; i += 16) {
        V16 v = load16(p + i);
        cps -= starts_mask(v);
        lfs -= lf_mask(v);
    }
    return {64, lane_sum(cps), lane_sum(lfs)};
}

Totals count(std::string_view text) {
    const char* p = text.data();
    const std::size_t n = text.size();
    Totals t{static_cast<ByteCount>(n), 0, 0};
    std::size_t i = 0;
    // Up to 255 blocks per lane sum keep each lane below 256.
    while (i + 16 <= n) {
        V16 cps{};
        V16 lfs{};
        for (int blocks = 0; blocks < 255 && i + 16 <= n; ++blocks, i += 16) {
            V16 v = load16(p + i);
            cps -= starts_mask(v);
            lfs -= lf_mask(v);
        }
        t.cps += lane_sum(cps);
        t.lfs += lane_sum(lfs);
    }
    for (; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        t.cps += is_continuation(c) ? 0 : 1;
        t.lfs += c == '\n' ? 1 : 0;
    }
    return t;
}

} // namespace pm::mle::scan
