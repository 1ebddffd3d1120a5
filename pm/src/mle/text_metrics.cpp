// TextMetrics: advances of one font, cached, and tab stops.
#include "mle/text_metrics.h"

#include "fonts/font.h"

#include <algorithm>

namespace pm::mle {

TextMetrics::TextMetrics(fonts::Font& font, int tab_pixels)
    : font_(&font), tab_pixels_(std::max(1, tab_pixels)),
      line_height_(std::max(1, font.metrics().line_height)),
      average_width_(std::max(1, font.metrics().ave_char_width)) {
    // Filled up front so that ASCII needs no lookup; control characters get 0 without asking the
    // font.
    for (char32_t c = 0; c < 128; ++c)
        ascii_[c] = c < 0x20 || c == 0x7F ? 0 : font.glyph(c).advance;
}

int TextMetrics::advance_of(char32_t c) {
    if (c < 128)
        return ascii_[c];
    if (c < 0xA0)
        return 0;
    const auto it = others_.find(c);
    if (it != others_.end())
        return it->second;
    const int advance = font_->glyph(c).advance;
    others_.emplace(c, advance);
    return advance;
}

Pixels TextMetrics::width(char32_t c, Pixels x) {
    // A tab on a stop goes on to the next one: with stops every 40 pixels, x = 40 gives 40 and x =
    // 50 gives 30.
    if (c == U'\t')
        return (x / tab_pixels_ + 1) * tab_pixels_ - x;
    return advance_of(c);
}

} // namespace pm::mle
