// Painting the entry field: background, the ES_MARGIN border, the text with its selection
// and the cursor.
#include "controls/entryfield/entry_field.h"

#include "base/utf8.h"
#include "controls/control_support.h"
#include "look/look.h"
#include "pm/pmentry.h"
#include "pm/pmgpi.h"
#include "windraw/spaces.h"

namespace pm::controls {

namespace {

// Paints the field from its state without changing text, selection or scrolling. The visible text
// is split at the selection into up to three runs, each placed by x_of and drawn by draw_run, and
// the cursor goes on last so that it lies over them. Measuring may add widths to the state's
// cache, which is why the drawing functions take the state as non-const.
std::string shown_utf8(const EntryFieldState& s, std::size_t from, std::size_t to) {
    std::string out;
    for (std::size_t i = from; i < to; ++i)
        utf8::append(out, shown_char(s, i));
    return out;
}

// Draws characters [from, to) from their place rightwards, clipped to the text area.
void draw_run(EntryFieldState& s, HPS hps, std::size_t from, std::size_t to, const RECTL& area,
              const ControlColors& c, bool selected) {
    if (from >= to)
        return;
    // The rectangle reaches to the area's right edge, not the run's end, so DT_LEFT places the
    // text at its start and only the area cuts it off.
    RECTL run{x_of(s, hps, from), area.yBottom, area.xRight, area.yTop};
    if (run.xLeft >= area.xRight)
        return;
    // The highlight goes under the text, so it is filled first, and only as wide as the run.
    if (selected)
        look::fill(hps,
                   {run.xLeft, area.yBottom, std::min(x_of(s, hps, to), area.xRight), area.yTop},
                   look::kHilite);
    const std::string text = shown_utf8(s, from, to);
    WinDrawText(hps, LONG(text.size()), text.data(), &run, selected ? look::kHiliteText : c.fore,
                c.back, DT_LEFT | DT_VCENTER);
}

void draw_cursor(EntryFieldState& s, HPS hps, const RECTL& area, const ControlColors& c) {
    const LONG x = x_of(s, hps, s.model.cursor());
    if (x < area.xLeft || x >= area.xRight)
        return;
    // Overwrite mode shows a wider bar.
    const LONG width = s.typing == TypingMode::Overwrite ? 2 : 1;
    look::fill(hps, {x, area.yBottom + 1, std::min(x + width, area.xRight), area.yTop - 1}, c.fore);
}

} // namespace

MRESULT ef_on_paint(EntryFieldState& s) {
    const PaintSpace space(s.hwnd);
    const HPS hps = space.hps();
    look::use_rgb(hps);
    const ControlColors c = control_colors(s.hwnd, look::kWindow);
    const RECTL r = window_rect(s.hwnd);
    look::fill(hps, r, c.back);
    if (WinQueryWindowULong(s.hwnd, QWL_STYLE) & ES_MARGIN) {
        look::bevel(hps, r, look::Relief::Sunken);
        look::bevel(hps, look::inset(r, 1), look::Relief::Sunken, look::kDark, look::kFace);
    }
    const RECTL area = text_area(s);
    const std::size_t first = s.first_char;
    const std::size_t end = s.model.length();
    // The selection shows only while the field has the focus.
    const std::size_t lo = s.focused ? std::clamp(s.model.sel_min(), first, end) : end;
    const std::size_t hi = s.focused ? std::clamp(s.model.sel_max(), first, end) : end;
    draw_run(s, hps, first, lo, area, c, false);
    draw_run(s, hps, lo, hi, area, c, true);
    draw_run(s, hps, hi, end, area, c, false);
    if (s.focused && s.cursor_on)
        draw_cursor(s, hps, area, c);
    return nullptr;
}

} // namespace pm::controls
