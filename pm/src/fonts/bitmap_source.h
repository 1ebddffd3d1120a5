// The built-in bitmap font: the last resort that keeps text visible when no face can be used.
#pragma once

#include "fonts/glyph_source.h"

#include <array>
#include <cstdint>

namespace pm::fonts {

// One glyph of printable ASCII in a 5 x 9 cell: rows top down, 7 above the baseline and 2
// below; bit 4 is the leftmost column.
using BuiltinGlyphRows = std::array<std::uint8_t, 9>;
inline constexpr char32_t kBuiltinFirst = 0x20;
inline constexpr char32_t kBuiltinLast = 0x7E;
extern const std::array<BuiltinGlyphRows, kBuiltinLast - kBuiltinFirst + 1> kBuiltinGlyphs;

// Printable ASCII only, each cell scaled by a whole factor chosen from the pixel size so that
// large text stays large; any other character is drawn as a hollow box.
class BitmapSource final : public GlyphSource {
public:
    explicit BitmapSource(int pixel_size);

    const FaceMetrics& metrics() const override { return metrics_; }
    // Printable ASCII is its own glyph index.
    unsigned glyph_index(char32_t code_point) const override;
    GlyphImage render(unsigned glyph_index) override;

private:
    int scale_;
    FaceMetrics metrics_;
};

} // namespace pm::fonts
