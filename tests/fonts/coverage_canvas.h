// A grey coverage canvas that draws laid-out text as the rasteriser will, for pixel checks
// and for a PGM picture to look at.
#pragma once

#include "fonts/font.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pm::fonts::testing {

struct InkBounds {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // half open; empty when x0 == x1
};

class CoverageCanvas {
public:
    CoverageCanvas(int width, int height);

    // Draws `utf8` with its pen starting at column x on the baseline below row `baseline_row -
    // 1` (so `baseline_row` is the first row below the baseline), decorations included, and
    // returns the pen's x after the text.
    int draw_text(Font& font, std::string_view utf8, int x, int baseline_row);

    std::uint8_t at(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y * width_ + x)];
    }
    InkBounds ink_bounds() const;
    bool operator==(const CoverageCanvas& other) const = default;

    // Binary PGM, ink dark on white. Returns false when the file cannot be written.
    bool write_pgm(const std::string& path) const;

private:
    void cover(int x, int y, std::uint8_t value);

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

} // namespace pm::fonts::testing
