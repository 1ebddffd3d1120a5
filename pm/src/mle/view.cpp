// The view: rows on the window, scrolling and invalidation.
#include "mle/view.h"

#include "mle/scroll_bars.h"
#include "pm/pmscroll.h"

#include <algorithm>

namespace pm::mle {

namespace {

// Shown lines up to this long are measured whole for the horizontal scroll bar; of a longer
// one only what has been laid out counts, so that a huge line is never measured for it.
constexpr Ipt kMeasuredLine = 16 * 1024;

// Pulls the top back while the rows from it to the end of the text leave part of the window
// empty: when the whole text fits it is all shown, and the scroll bar's thumb covers the shaft.
// Walks at most a window's rows either way, however long the text.
void fill_window(MleState& s) {
    clamp_top(s);
    RowPos p = s.top;
    // Counts the rows found under the top one, up to a window's worth. With room for 10 rows and
    // only 4 from the top to the end of the text, it ends at 3, so `missing` starts at 6 and the
    // top moves back up to 6 rows.
    int below = 0;
    for (const int rows = visible_rows(s); below + 1 < rows; ++below) {
        const auto next = s.layout.next_row(p);
        if (!next)
            break;
        p = *next;
    }
    for (int missing = visible_rows(s) - 1 - below; missing > 0; --missing) {
        const auto previous = s.layout.previous_row(s.top);
        if (!previous)
            break;
        s.top = *previous;
    }
}

} // namespace

void relayout(MleState& s, KeepTop keep) {
    clamp_top(s);
    // Must be read before the layout is reset, since `s.top` counts rows of the old layout and may
    // name another place in the new one.
    const Ipt first_shown = s.layout.row_start(s.top);
    const RECTL area = text_area(s);
    // The width is kept at 1 or more, because a very small window can leave the text area with
    // none.
    s.layout.reset(*s.metrics, s.wrap, std::max<Pixels>(1, area.xRight - area.xLeft));
    if (s.wrap == WrapMode::On)
        s.x_offset = 0;
    s.top = keep == KeepTop::FirstCharacter ? s.layout.row_of(first_shown) : RowPos{s.top.line, 0};
    fill_window(s);
    invalidate_text(s);
    sync_scroll_bars(s);
}

// The line is clamped before the row, because the row's upper limit is the row count of the line
// finally chosen. Relies on the store having at least one line.
void clamp_top(MleState& s) {
    if (s.layout.has_row(s.top))
        return;
    s.top.line = std::clamp<LineIndex>(s.top.line, 0, s.store.line_count() - 1);
    s.top.row = std::clamp<std::int64_t>(s.top.row, 0, s.layout.row_count(s.top.line) - 1);
}

// Walks down from the top row, so the cost is bounded by the rows shown and not by the distance to
// `row`. None can mean above or below the window; callers that care compare with `s.top`, which is
// valid after this call.
std::optional<int> screen_index(MleState& s, RowPos row) {
    clamp_top(s);
    if (row < s.top)
        return std::nullopt;
    RowPos p = s.top;
    const int shown = shown_rows(s);
    for (int i = 0; i < shown; ++i) {
        if (p == row)
            return i;
        const auto next = s.layout.next_row(p);
        if (!next)
            break;
        p = *next;
    }
    return std::nullopt;
}

// y grows upwards, so rows further down have smaller values. With `yTop` 200 and a line height of
// 16, row 3 has its top at 152, which is also the bottom of row 2.
LONG row_top(const MleState& s, int index) {
    return text_area(s).yTop - index * s.metrics->line_height();
}

RowPos row_at_index(MleState& s, int index) {
    clamp_top(s);
    RowPos p = s.top;
    for (int i = 0; i < index; ++i) {
        const auto next = s.layout.next_row(p);
        if (!next)
            break;
        p = *next;
    }
    return p;
}

Ipt ipt_at_point(MleState& s, POINTL pt) {
    const RECTL area = text_area(s);
    const int h = s.metrics->line_height();
    // `yTop` itself lies just outside the area, hence the 1. With `yTop` 200 and a height of 16, y
    // 199 to 184 give row 0 and y 183 gives row 1.
    const int index = pt.y >= area.yTop ? 0 : static_cast<int>((area.yTop - 1 - pt.y) / h);
    const RowPos row = row_at_index(s, std::min(index, visible_rows(s) - 1));
    return s.layout.hit(row, std::max<Pixels>(0, pt.x - area.xLeft + s.x_offset));
}

std::optional<RECTL> cursor_rect(MleState& s) {
    const auto index = screen_index(s, s.layout.row_of(s.sel.cursor));
    if (!index)
        return std::nullopt;
    const RECTL area = text_area(s);
    const Pixels x = area.xLeft + s.layout.x_of(s.sel.cursor) - s.x_offset;
    // The slack of 2 pixels on the left and the inclusive right edge keep a cursor that stands
    // right at a border.
    if (x < area.xLeft - 2 || x > area.xRight)
        return std::nullopt;
    const LONG top = row_top(s, *index);
    const LONG width = s.typing == TypingMode::Overwrite ? s.metrics->average_width() : 2;
    return RECTL{static_cast<LONG>(x), top - s.metrics->line_height(), static_cast<LONG>(x) + width,
                 top};
}

Pixels content_width(MleState& s) {
    const RECTL area = text_area(s);
    // Starting from what is scrolled to keeps the current offset inside the bar's range: an offset
    // of 300 in a window 400 wide gives at least 700.
    Pixels widest = s.x_offset + (area.xRight - area.xLeft);
    if (s.wrap == WrapMode::On)
        return widest;
    RowPos p = row_at_index(s, 0);
    for (int i = 0; i < shown_rows(s); ++i) {
        widest = std::max(widest, s.layout.line_width(p.line, kMeasuredLine));
        const auto next = s.layout.next_row(p);
        if (!next)
            break;
        p = *next;
    }
    // The cursor's line may be out of view, or the cursor may stand beyond the measured part of a
    // long line, so it is counted separately, with room for one more character.
    return std::max(widest, s.layout.x_of(s.sel.cursor) + s.metrics->average_width());
}

namespace {

void invalidate_rows(MleState& s, int first, int last) {
    // Uses the client area, so the margin left of the text is drawn again too. The top of row
    // `last + 1` serves as the bottom of `last`.
    const RECTL area = client_area(s);
    const RECTL r{area.xLeft, std::max(area.yBottom, row_top(s, last + 1)), area.xRight,
                  std::min(area.yTop, row_top(s, first))};
    if (r.yTop > r.yBottom)
        WinInvalidateRect(s.hwnd, &r, FALSE);
}

} // namespace

void invalidate_text(MleState& s) {
    const RECTL area = client_area(s);
    WinInvalidateRect(s.hwnd, &area, FALSE);
}

void invalidate_change(MleState& s, const TextChange& c) {
    if (s.refresh_off > 0)
        return;
    const bool lines_moved = c.lines_removed != 0 || c.lines_inserted != 0;
    const RowPos row = s.layout.row_of(c.start);
    const auto index = screen_index(s, row);
    if (!index) {
        // A change above the window matters only when it shifts line numbers; one below the window
        // never shows.
        if (lines_moved && row < s.top)
            invalidate_text(s);
        return;
    }
    // A wrapped line may flow into the rows below, and rows that a change of the line count
    // moves are drawn again from the changed row on.
    const int last = shown_rows(s) - 1;
    if (!lines_moved && s.wrap == WrapMode::Off)
        invalidate_rows(s, *index, *index);
    else
        invalidate_rows(s, std::max(0, *index - (s.wrap == WrapMode::On ? 2 : 0)), last);
}

void invalidate_range(MleState& s, Ipt from, Ipt to) {
    if (s.refresh_off > 0)
        return;
    const RowPos a = s.layout.row_of(std::min(from, to));
    const RowPos b = s.layout.row_of(std::max(from, to));
    const int last = shown_rows(s) - 1;
    const auto ia = screen_index(s, a);
    const auto ib = screen_index(s, b);
    // With neither end shown, the range still needs drawing if it starts above the window and ends
    // below the top row. Past this test, a missing start lies above the window and counts as row
    // 0, and a missing end lies below it and counts as the last row.
    if (!ia && !ib && !(a < s.top && s.top < b))
        return;
    invalidate_rows(s, ia.value_or(0), ib.value_or(last));
}

void invalidate_cursor(MleState& s) {
    if (s.refresh_off > 0)
        return;
    if (const auto r = cursor_rect(s)) {
        const RECTL area = client_area(s);
        RECTL wide{std::max(area.xLeft, r->xLeft - 1), r->yBottom,
                   std::min(area.xRight, r->xRight + 1), r->yTop};
        WinInvalidateRect(s.hwnd, &wide, FALSE);
    }
}

// `top` may name a row that does not exist, since it is clamped after it is stored. An unchanged
// top returns early and leaves the scroll bars untouched.
void set_top(MleState& s, RowPos top) {
    if (top == s.top)
        return;
    s.top = top;
    clamp_top(s);
    invalidate_text(s);
    sync_scroll_bars(s);
}

void scroll_by_rows(MleState& s, std::int64_t rows) {
    clamp_top(s);
    RowPos p = s.top;
    // If the text ends first, `rows` stays positive and the upward loop below does not run.
    for (; rows > 0; --rows) {
        const auto next = s.layout.next_row(p);
        if (!next)
            break;
        p = *next;
    }
    for (; rows < 0; ++rows) {
        const auto previous = s.layout.previous_row(p);
        if (!previous)
            break;
        p = *previous;
    }
    set_top(s, p);
}

// Only the left end is limited here; `content_width` takes in whatever offset is set.
void set_x_offset(MleState& s, Pixels x) {
    x = std::max<Pixels>(0, x);
    if (s.wrap == WrapMode::On || x == s.x_offset)
        return;
    s.x_offset = x;
    invalidate_text(s);
    sync_scroll_bars(s);
}

void scroll_to_cursor(MleState& s) {
    clamp_top(s);
    const RowPos c = s.layout.row_of(s.sel.cursor);
    const int rows = visible_rows(s);
    if (c < s.top) {
        set_top(s, c);
    } else if (const auto index = screen_index(s, c); !index || *index >= rows) {
        // Puts the cursor's row on the last whole row: with 10 rows it steps back 9 from the
        // cursor. The test above uses whole rows, so a cursor on a row cut off by the window's
        // edge scrolls too.
        RowPos t = c;
        for (int i = 1; i < rows; ++i) {
            const auto previous = s.layout.previous_row(t);
            if (!previous)
                break;
            t = *previous;
        }
        set_top(s, t);
    }
    if (s.wrap == WrapMode::On)
        return;
    const RECTL area = text_area(s);
    const Pixels width = area.xRight - area.xLeft;
    // Jumps by a part of the width so that the next few characters do not scroll again. With a
    // width of 300, a cursor at 1000 left of the view sets the offset to 900, and one at 1500
    // right of it sets 1300. The 2 leaves room for the insert cursor's width.
    const Pixels x = s.layout.x_of(s.sel.cursor);
    if (x < s.x_offset)
        set_x_offset(s, x - width / 3);
    else if (x >= s.x_offset + width - 2)
        set_x_offset(s, x - width * 2 / 3);
}

// The store's notice of a change reaches the state, its observer, and is the view's to answer:
// the layout, the selection and the top row move with the text, and what changed is drawn again.
void MleState::text_changed(const TextChange& c) {
    // The layout comes first, because the row lookups in `invalidate_change` use positions of the
    // new text.
    layout.text_changed(c);
    // For 5 positions replaced by 2 at 10, 20 becomes 17, 12 falls back to 10 and 8 stays. A
    // position right at a pure insertion moves behind the new text.
    const auto moved = [&c](Ipt p) {
        if (p >= c.start + c.removed)
            return p + c.inserted - c.removed;
        return std::min(p, c.start);
    };
    sel.anchor = moved(sel.anchor);
    sel.cursor = moved(sel.cursor);
    if (top.line > c.first_line + c.lines_removed)
        top.line += c.lines_inserted - c.lines_removed;
    else if (top.line > c.first_line)
        top = {c.first_line, 0};
    changed = true;
    text_was_changed = true;
    // Comes after the top has moved, as it compares the changed row with it.
    invalidate_change(*this, c);
}

void sync_scroll_bars(MleState& s) {
    update_scroll_bars(s, s.hscroll ? content_width(s) : 0);
}

MRESULT on_vscroll(MleState& s, MPARAM mp2) {
    const auto position = static_cast<USHORT>(SHORT1FROMMP(mp2));
    const std::int64_t page = visible_rows(s);
    switch (static_cast<USHORT>(SHORT2FROMMP(mp2))) {
    case SB_LINEUP: scroll_by_rows(s, -1); break;
    case SB_LINEDOWN: scroll_by_rows(s, 1); break;
    case SB_PAGEUP: scroll_by_rows(s, -page); break;
    case SB_PAGEDOWN: scroll_by_rows(s, page); break;
    case SB_SLIDERTRACK:
    case SB_SLIDERPOSITION: {
        const LineIndex lines = s.store.line_count();
        set_top(s, {std::clamp<LineIndex>(lines * position / kVerticalScale, 0, lines - 1), 0});
        break;
    }
    default: break;
    }
    // Needed even after `set_top`, which skips the bars when the top stays where it was.
    sync_scroll_bars(s);
    return nullptr;
}

MRESULT on_hscroll(MleState& s, MPARAM mp2) {
    const auto position = static_cast<USHORT>(SHORT1FROMMP(mp2));
    // A page is one average character short of the text's width, so that some text stays in view,
    // and at least 1 so that a narrow window still scrolls.
    const Pixels page = std::max<Pixels>(1, text_width(s) - s.metrics->average_width());
    switch (static_cast<USHORT>(SHORT2FROMMP(mp2))) {
    case SB_LINELEFT: set_x_offset(s, s.x_offset - s.metrics->average_width()); break;
    case SB_LINERIGHT: set_x_offset(s, s.x_offset + s.metrics->average_width()); break;
    case SB_PAGELEFT: set_x_offset(s, s.x_offset - page); break;
    case SB_PAGERIGHT: set_x_offset(s, s.x_offset + page); break;
    case SB_SLIDERTRACK:
    case SB_SLIDERPOSITION: {
        const Pixels range = std::max<Pixels>(0, content_width(s) - text_width(s));
        set_x_offset(s, position * horizontal_unit(range));
        break;
    }
    default: break;
    }
    sync_scroll_bars(s);
    return nullptr;
}

} // namespace pm::mle
