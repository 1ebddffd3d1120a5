// A palette image of 1, 4 or 8 bits per pixel, as icons and bitmap resources store them.
#pragma once

#include "gfx/color.h"

#include <cstdint>
#include <span>

namespace pm::gfx {

// PM bitmap resources keep their rows bottom-up; icons made in code are usually top-down.
enum class RowOrder { TopDown, BottomUp };

// A view of pixel data that someone else owns. Within a byte the leftmost pixel is in the
// highest bits (bit 7 for 1-bit images, the high nibble for 4-bit ones), as in PM bitmaps.
// `pitch` is the distance between rows in bytes. A pixel whose index lies past the end of the
// palette is drawn black rather than read out of bounds.
struct IndexedImage {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 8; // 1, 4 or 8
    int pitch = 0;
    RowOrder row_order = RowOrder::TopDown;
    std::span<const std::uint8_t> bits;
    std::span<const Rgb> palette;
    int transparent_index = -1; // pixels of this index leave the target alone (icons); -1: none

    // Whether the description is consistent: a supported depth and enough bytes for every row.
    bool valid() const;
    // The palette index of pixel (x, y), y counted from the top of the image.
    unsigned index_at(int x, int y) const;
    // The palette entry `index`, black past the palette's end.
    Rgb colour_of(unsigned index) const;
};

} // namespace pm::gfx
