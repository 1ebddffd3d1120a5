// CoverageCanvas: glyph images and decoration lines composed by maximum coverage.
#include "coverage_canvas.h"

#include <algorithm>
#include <fstream>

namespace pm::fonts::testing {

CoverageCanvas::CoverageCanvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, 0) {}

// Keeps the larger of the old and new coverage, so overlapping glyphs and decorations do not add
// up and the drawing order does not matter: 128 then 200 gives 200, and so does 200 then 128.
// Pixels outside the canvas are dropped, which lets callers draw past an edge.
void CoverageCanvas::cover(int x, int y, std::uint8_t value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    std::uint8_t& px = pixels_[static_cast<std::size_t>(y * width_ + x)];
    px = std::max(px, value);
}

int CoverageCanvas::draw_text(Font& font, std::string_view utf8, int x, int baseline_row) {
    const std::vector<GlyphPlacement> placements = font.layout(utf8);
    for (const GlyphPlacement& p : placements) {
        const GlyphImage& g = *p.image;
        for (int row = 0; row < g.height; ++row)
            for (int col = 0; col < g.width; ++col)
                cover(x + p.x + g.bearing_x + col, baseline_row - g.bearing_y + row,
                      g.coverage(col, row));
    }
    // Placements are relative to the starting pen, so the end is the last glyph's position plus
    // its advance. Empty text leaves the end at x, and the decoration loops below then paint
    // nothing.
    const int end =
        placements.empty() ? x : x + placements.back().x + placements.back().image->advance;
    for (const Decoration& d : font.decorations())
        for (int row = baseline_row + d.offset; row < baseline_row + d.offset + d.thickness; ++row)
            for (int col = x; col < end; ++col)
                cover(col, row, 0xFF);
    return end;
}

InkBounds CoverageCanvas::ink_bounds() const {
    // Starts inside out so that the first inked pixel sets all four edges: ink at (3, 2) alone
    // gives {3, 2, 4, 3}. Ink makes x1 at least 1, so x1 == 0 means a blank canvas.
    InkBounds b{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (at(x, y)) {
                b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x + 1), b.y1 = std::max(b.y1, y + 1);
            }
    return b.x1 == 0 ? InkBounds{} : b;
}

bool CoverageCanvas::write_pgm(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    out << "P5\n" << width_ << " " << height_ << "\n255\n";
    // PGM shows 255 as white, so full coverage is written as 0.
    for (std::uint8_t px : pixels_)
        out.put(static_cast<char>(255 - px));
    return static_cast<bool>(out);
}

} // namespace pm::fonts::testing
