// The edit control's view of its text: which rows are shown, where on the window they are, and
// which parts of the window must be drawn again.
#pragma once

#include "mle/mle_state.h"

#include <optional>

namespace pm::mle {

// What stays at the top when the text is laid out again. The row of the first character shown
// is found at once when the wrap was turned on or off (one of the two layouts has a row per
// line); after another change under wrap it may lie deep in a long line whose rows would all
// have to be laid out again, over and over while the window is being sized, so its line comes
// to the top instead.
enum class KeepTop { Line, FirstCharacter };

// Lays out again from nothing after the font, the wrap, the tab stops or the size changed, and
// pulls the text down when rows below its end would stay empty while text lies above the top.
void relayout(MleState& s, KeepTop keep = KeepTop::Line);
// Puts the top row back on a row that exists (an edit may have taken it away).
void clamp_top(MleState& s);

// Where a row is shown, counted from the top row, or none when it is not shown.
std::optional<int> screen_index(MleState& s, RowPos row);
// y of the top edge of the row shown at `index`.
LONG row_top(const MleState& s, int index);
// The row shown at `index` (the last row of the text when the text ends above it).
RowPos row_at_index(MleState& s, int index);
// The place nearest to a point of the window; a point above or below the text area counts as
// being in its top or its last whole row.
Ipt ipt_at_point(MleState& s, POINTL pt);
// The cursor's rectangle, when its row is shown.
std::optional<RECTL> cursor_rect(MleState& s);
// The width that the horizontal scroll bar covers: the widest line shown as far as it has been
// measured, the cursor, and what is scrolled to.
Pixels content_width(MleState& s);

void invalidate_text(MleState& s);
// Called after each change of the text, once the layout knows of it.
void invalidate_change(MleState& s, const TextChange& c);
// The rows that hold any of [from, to].
void invalidate_range(MleState& s, Ipt from, Ipt to);
void invalidate_cursor(MleState& s);

void set_top(MleState& s, RowPos top);
// Scrolls by whole rows, down for positive counts, stopping at either end of the text.
void scroll_by_rows(MleState& s, std::int64_t rows);
void set_x_offset(MleState& s, Pixels x);
// Brings the scroll bars in step with the view (scroll_bars.h).
void sync_scroll_bars(MleState& s);
// WM_VSCROLL: a row per SB_LINEUP / SB_LINEDOWN, a page (the whole rows shown) per SB_PAGEUP /
// SB_PAGEDOWN, a jump to the line on the scale for SB_SLIDERTRACK and SB_SLIDERPOSITION.
MRESULT on_vscroll(MleState& s, MPARAM mp2);
// WM_HSCROLL, in pixels: an average character per line step, the text's width per page.
MRESULT on_hscroll(MleState& s, MPARAM mp2);
// Scrolls as little as needed to show the cursor's row and, without wrap, its column.
void scroll_to_cursor(MleState& s);

} // namespace pm::mle
