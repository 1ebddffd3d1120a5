// Painting the spin button's arrows; the entry field paints itself.
#include "controls/spinbutton/spin_button.h"

#include "look/look.h"
#include "pm/pmgpi.h"
#include "windraw/spaces.h"

namespace pm::controls {

namespace {

// Draws the two arrow buttons, up above the middle of arrows_rect and down below it, or neither
// when that rectangle has no width. A button looks pressed only while it is the pressed one and
// the pointer is still on an arrow. Its glyph then moves one pel right and down, and since y grows
// upwards, down means subtracting.
void paint_arrow(HPS hps, const RECTL& r, look::Direction d, bool pressed, bool enabled) {
    look::button(hps, r, pressed ? look::Relief::Sunken : look::Relief::Raised);
    const RECTL glyph = pressed ? RECTL{r.xLeft + 1, r.yBottom - 1, r.xRight + 1, r.yTop - 1} : r;
    look::arrow(hps, look::inset(glyph, 2), d, enabled ? look::kDark : look::kDisabledGlyph);
}

} // namespace

MRESULT sp_on_paint(const SpinButtonState& s) {
    const PaintSpace space(s.hwnd);
    const HPS hps = space.hps();
    look::use_rgb(hps);
    const RECTL r = arrows_rect(s.hwnd);
    if (r.xRight > r.xLeft) {
        const LONG middle = (r.yBottom + r.yTop) / 2;
        const bool enabled = WinIsWindowEnabled(s.hwnd) != FALSE;
        const bool shown_pressed = s.pointer_on_arrow;
        paint_arrow(hps, {r.xLeft, middle, r.xRight, r.yTop}, look::Direction::Up,
                    shown_pressed && s.pressed == SpinArrow::Up, enabled);
        paint_arrow(hps, {r.xLeft, r.yBottom, r.xRight, middle}, look::Direction::Down,
                    shown_pressed && s.pressed == SpinArrow::Down, enabled);
    }
    return nullptr;
}

} // namespace pm::controls
