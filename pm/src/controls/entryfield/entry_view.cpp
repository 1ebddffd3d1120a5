// The entry field's view: text area, character widths, positions and sideways scrolling.
#include "controls/entryfield/entry_field.h"

#include "base/utf8.h"
#include "controls/control_support.h"
#include "pm/pmentry.h"
#include "pm/pmgpi.h"
#include "windraw/spaces.h"

namespace pm::controls {

namespace {

// ES_MARGIN: a two-pixel sunken border and a one-pixel gap inside it.
constexpr LONG kMargin = 3;

ULONG style_of(const EntryFieldState& s) {
    return WinQueryWindowULong(s.hwnd, QWL_STYLE);
}

LONG width_of(EntryFieldState& s, HPS hps, std::size_t from, std::size_t to) {
    LONG w = 0;
    for (std::size_t i = from; i < to; ++i)
        w += advance(s, hps, shown_char(s, i));
    return w;
}

// Where the text starts: ES_CENTER and ES_RIGHT place a text that fits.
LONG text_left(EntryFieldState& s, HPS hps) {
    const RECTL area = text_area(s);
    const ULONG style = style_of(s);
    if (s.first_char > 0 || !(style & (ES_CENTER | ES_RIGHT)))
        return area.xLeft;
    const LONG spare = (area.xRight - area.xLeft) - width_of(s, hps, 0, s.model.length());
    if (spare <= 0)
        return area.xLeft;
    return area.xLeft + ((style & ES_RIGHT) ? spare : spare / 2);
}

} // namespace

RECTL text_area(const EntryFieldState& s) {
    const RECTL r = window_rect(s.hwnd);
    return (style_of(s) & ES_MARGIN)
               ? RECTL{r.xLeft + kMargin, r.yBottom + kMargin, r.xRight - kMargin, r.yTop - kMargin}
               : r;
}

char32_t shown_char(const EntryFieldState& s, std::size_t i) {
    return (style_of(s) & ES_UNREADABLE) ? U'*' : s.model.text()[i];
}

LONG advance(EntryFieldState& s, HPS hps, char32_t c) {
    if (const auto it = s.advances.find(c); it != s.advances.end())
        return it->second;
    std::string bytes;
    utf8::append(bytes, c);
    POINTL box[TXTBOX_COUNT] = {};
    GpiQueryTextBox(hps, LONG(bytes.size()), bytes.data(), TXTBOX_COUNT, box);
    const LONG w = box[TXTBOX_CONCAT].x;
    s.advances.emplace(c, w);
    return w;
}

LONG x_of(EntryFieldState& s, HPS hps, std::size_t index) {
    const LONG left = text_left(s, hps);
    if (index < s.first_char)
        return left - width_of(s, hps, index, s.first_char);
    return left + width_of(s, hps, s.first_char, index);
}

std::size_t index_at(EntryFieldState& s, HPS hps, LONG x) {
    LONG edge = text_left(s, hps);
    std::size_t i = s.first_char;
    if (x < edge)
        return i > 0 ? i - 1 : 0;
    for (; i < s.model.length(); ++i) {
        const LONG w = advance(s, hps, shown_char(s, i));
        if (x < edge + w / 2)
            return i;
        edge += w;
    }
    return i;
}

void reveal_cursor(EntryFieldState& s) {
    s.cursor_on = true;
    if (s.focused)
        WinStartTimer(WinQueryAnchorBlock(s.hwnd), s.hwnd, kBlinkTimer, kBlinkMillis);
    const WindowSpace ps(s.hwnd);
    const std::size_t cursor = s.model.cursor();
    s.first_char = std::min(s.first_char, s.model.length());
    if (cursor < s.first_char)
        s.first_char = cursor;
    const RECTL area = text_area(s);
    // The cursor's one-pixel bar must fit inside the area too. One measure, then each step
    // takes off the width of the character that scrolls out; the first step also ends the
    // alignment of a text that fitted, so the cursor is measured again after it.
    LONG x = x_of(s, ps.hps(), cursor);
    const bool was_aligned = s.first_char == 0;
    while (s.first_char < cursor && x >= area.xRight) {
        x -= advance(s, ps.hps(), shown_char(s, s.first_char));
        ++s.first_char;
        if (was_aligned && s.first_char == 1)
            x = x_of(s, ps.hps(), cursor);
    }
    redraw(s);
}

void redraw(const EntryFieldState& s) {
    WinInvalidateRect(s.hwnd, nullptr, FALSE);
}

void text_changed(EntryFieldState& s, bool changed) {
    const HWND hwnd = s.hwnd;
    const bool overflowed = s.model.take_overflow();
    if (changed)
        s.changed = true;
    reveal_cursor(s);
    if (overflowed)
        notify_owner(hwnd, EN_OVERFLOW);
    if (changed && control_state_as<EntryFieldState>(hwnd))
        notify_owner(hwnd, EN_CHANGE);
}

bool apply_edit(EntryFieldState& s, bool (LineEdit::*change)()) {
    if (WinQueryWindowULong(s.hwnd, QWL_STYLE) & ES_READONLY)
        return false;
    const bool changed = (s.model.*change)();
    text_changed(s, changed);
    return changed;
}

} // namespace pm::controls
