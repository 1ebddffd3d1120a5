// One rendered glyph: 8-bit coverage, or colour pixels, and its placement relative to the pen
// on the baseline.
#pragma once

#include <cstdint>
#include <vector>

namespace pm::fonts {

// Rows run from the top of the image down; coverage is 0 (none) to 255 (full). The image's
// top-left pixel lies bearing_x pixels right of the pen and bearing_y rows above the
// baseline row, so row r of the image is drawn bearing_y - r rows above the baseline.
struct GlyphImage {
    int width = 0;
    int height = 0;
    int pitch = 0; // bytes from one row to the next, >= width
    int bearing_x = 0;
    int bearing_y = 0;
    int advance = 0; // whole pixels from this pen position to the next
    std::vector<std::uint8_t> bytes;
    // A colour glyph (an emoji) instead: premultiplied 0xAARRGGBB pixels, `width` to a row, drawn
    // in their own colours; `bytes` is then empty.
    std::vector<std::uint32_t> colour;

    std::uint8_t coverage(int x, int y) const {
        return bytes[static_cast<std::size_t>(y * pitch + x)];
    }
};

} // namespace pm::fonts
