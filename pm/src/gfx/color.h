// The pixel format of every bitmap and surface: 32-bit 0x00RRGGBB.
#pragma once

#include <cstdint>

namespace pm::gfx {

// The top byte is always zero in a stored pixel; XOR and invert keep it zero.
using Rgb = std::uint32_t;

inline constexpr Rgb kRgbMask = 0x00FFFFFF;

constexpr Rgb rgb(unsigned red, unsigned green, unsigned blue) {
    return ((red & 0xFF) << 16) | ((green & 0xFF) << 8) | (blue & 0xFF);
}
constexpr unsigned red_of(Rgb c) {
    return (c >> 16) & 0xFF;
}
constexpr unsigned green_of(Rgb c) {
    return (c >> 8) & 0xFF;
}
constexpr unsigned blue_of(Rgb c) {
    return c & 0xFF;
}

} // namespace pm::gfx
