// BitmapSource: the built-in cells scaled up to the asked pixel size.
#include "fonts/bitmap_source.h"

#include <algorithm>

namespace pm::fonts {
namespace {

// Draws text from a fixed table of small cells, without a font file. The constructor picks one
// whole scale factor and derives the pixel metrics from it, glyph_index turns a character into a
// table code or 0, and render enlarges that cell into coverage bytes, with 0 giving the hollow
// box.
constexpr int kCellWidth = 5;
constexpr int kCellRows = 9;
constexpr int kRowsAbove = 7;
// At scale 1 a line is 10 pixels: one row of leading above the capitals, the cell's 9 rows.
constexpr int kLineHeight = 10;

BuiltinGlyphRows missing_glyph_box() {
    return {0x00, 0x1F, 0x11, 0x11, 0x11, 0x11, 0x1F, 0x00, 0x00};
}

} // namespace

// The division rounds down, but never below 1: 25 pixels give scale 2, an em height of 20 and an
// advance of 12.
BitmapSource::BitmapSource(int pixel_size) : scale_(std::max(1, pixel_size / kLineHeight)) {
    metrics_.family = "Built-in";
    metrics_.em_height = kLineHeight * scale_;
    metrics_.ascender = (kRowsAbove + 1) * scale_;
    metrics_.descender = (kCellRows - kRowsAbove) * scale_;
    metrics_.x_height = 5 * scale_;
    metrics_.max_advance = (kCellWidth + 1) * scale_;
    metrics_.underscore_offset = scale_;
    metrics_.underscore_thickness = scale_;
    metrics_.strikeout_offset = -3 * scale_;
    metrics_.strikeout_thickness = scale_;
    metrics_.fixed_pitch = true;
}

unsigned BitmapSource::glyph_index(char32_t code_point) const {
    return code_point >= kBuiltinFirst && code_point <= kBuiltinLast ? code_point : 0;
}

GlyphImage BitmapSource::render(unsigned glyph_index) {
    // A nonzero index must be one that glyph_index returned, as it is used as an offset from
    // kBuiltinFirst.
    const BuiltinGlyphRows rows =
        glyph_index != 0 ? kBuiltinGlyphs[glyph_index - kBuiltinFirst] : missing_glyph_box();
    GlyphImage image;
    image.width = kCellWidth * scale_;
    image.height = kCellRows * scale_;
    image.pitch = image.width;
    image.bearing_x = 0;
    image.bearing_y = kRowsAbove * scale_;
    image.advance = metrics_.max_advance;
    image.bytes.resize(static_cast<std::size_t>(image.pitch) * image.height);
    // At scale 2, x 0 and 1 test bit 4 and x 8 and 9 test bit 0; pixels not set keep the zero from
    // resize.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (rows[static_cast<std::size_t>(y / scale_)] & (0x10 >> (x / scale_)))
                image.bytes[static_cast<std::size_t>(y * image.pitch + x)] = 0xFF;
    return image;
}

} // namespace pm::fonts
