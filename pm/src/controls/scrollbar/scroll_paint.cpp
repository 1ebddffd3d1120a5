// Drawing a scroll bar through GPI: arrows, shaft and slider in the gray 3-D look.
#include "controls/scrollbar/scroll_paint.h"

#include "look/look.h"

namespace pm::controls {

namespace {

// A span along the bar as a rectangle across its whole thickness, in window coordinates
// (along runs down a vertical bar, whose start is its top edge).
RECTL span_rect(const ScrollView& v, int begin, int end) {
    if (v.orientation == Orientation::Vertical)
        return {0, v.size.height - end, v.size.width, v.size.height - begin};
    return {begin, 0, end, v.size.height};
}

look::Direction back_direction(Orientation o) {
    return o == Orientation::Vertical ? look::Direction::Up : look::Direction::Left;
}
look::Direction forward_direction(Orientation o) {
    return o == Orientation::Vertical ? look::Direction::Down : look::Direction::Right;
}

void paint_arrow(HPS hps, const ScrollView& v, const RECTL& r, look::Direction d, ScrollPart part) {
    const bool pressed = v.pressed == part;
    look::button(hps, r, pressed ? look::Relief::Sunken : look::Relief::Raised);
    // A pressed button's glyph moves one pixel down and right, as if pushed in.
    const RECTL glyph = pressed ? RECTL{r.xLeft + 1, r.yBottom - 1, r.xRight + 1, r.yTop - 1} : r;
    look::arrow(hps, glyph, d, v.enabled == Enabled::Yes ? look::kDark : look::kDisabledGlyph);
}

} // namespace

void paint_scroll_bar(HPS hps, const ScrollView& v) {
    look::use_rgb(hps);
    const ScrollLayout& l = v.layout;
    const RECTL shaft = span_rect(v, l.shaft_begin, l.shaft_end);
    look::fill(hps, shaft, look::kShaft);
    if (v.pressed == ScrollPart::PageBack)
        look::fill(hps, span_rect(v, l.shaft_begin, l.slider_begin), look::kShadow);
    if (v.pressed == ScrollPart::PageForward)
        look::fill(hps, span_rect(v, l.slider_end, l.shaft_end), look::kShadow);
    paint_arrow(hps, v, span_rect(v, 0, l.arrow), back_direction(v.orientation),
                ScrollPart::ArrowBack);
    paint_arrow(hps, v, span_rect(v, l.shaft_end, l.length), forward_direction(v.orientation),
                ScrollPart::ArrowForward);
    if (v.enabled == Enabled::Yes && l.has_slider())
        look::button(hps, span_rect(v, l.slider_begin, l.slider_end), look::Relief::Raised);
}

} // namespace pm::controls
