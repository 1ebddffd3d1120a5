// The widths the edit control lays its text out with: one font's advances and the tab stops.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>

namespace pm::fonts {
class Font;
}

namespace pm::mle {

// Pixels across the text; 64 bits because one long line can be wider than 2^31 pixels.
using Pixels = std::int64_t;

// The font's advances are whole pixels without kerning, so a text's width is the sum of its
// characters' widths: layout can measure any part of a line starting from any known place.
class TextMetrics {
public:
    // `font` lives as long as the font registry, which outlives every window.
    TextMetrics(fonts::Font& font, int tab_pixels);

    // The width of `c` drawn at `x` (a tab reaches the next stop; other control characters,
    // the line end among them, have no width).
    Pixels width(char32_t c, Pixels x);
    int line_height() const { return line_height_; }
    int average_width() const { return average_width_; }
    fonts::Font& font() const { return *font_; }

private:
    int advance_of(char32_t c);

    fonts::Font* font_;
    int tab_pixels_;
    int line_height_;
    int average_width_;
    std::array<int, 128> ascii_{};
    std::unordered_map<char32_t, int> others_;
};

} // namespace pm::mle
