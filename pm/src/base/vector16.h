// The 16-byte vector that the text kernels scan with (GCC/Clang vector extensions, so any
// target builds them).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace pm {

using V16 = unsigned char __attribute__((vector_size(16)));

// The 16 bytes at `p`, which need not be aligned.
inline V16 load16(const char* p) {
    V16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The first lane set in a mask of 0/0xFF lanes, or 16.
inline int first_lane(V16 mask) {
    std::uint64_t half[2];
    std::memcpy(half, &mask, sizeof half);
    if constexpr (std::endian::native == std::endian::big) {
        half[0] = __builtin_bswap64(half[0]); // the first lane goes lowest
        half[1] = __builtin_bswap64(half[1]);
    }
    if (half[0] != 0)
        return std::countr_zero(half[0]) / 8;
    if (half[1] != 0)
        return 8 + std::countr_zero(half[1]) / 8;
    return 16;
}

} // namespace pm
