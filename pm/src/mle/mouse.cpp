// Mouse, timers and focus.
#include "mle/mouse.h"

#include "mle/edit.h"
#include "mle/motion.h"
#include "mle/view.h"

namespace pm::mle {

namespace {

// Turns pointer, wheel, timer and focus messages into selection, scrolling and blinking. Pressing
// button 1 sets the anchor, takes the capture and starts the drag timer; moves and timer ticks
// then extend the selection to drag_point until the release. The selecting flag ties these
// handlers together, and only while it is set do moves and ticks touch the selection.
POINTL point_of(MPARAM mp1) {
    return {SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)};
}

HAB anchor(const MleState& s) {
    return WinQueryAnchorBlock(s.hwnd);
}

void extend_to(MleState& s, POINTL pt) {
    set_selection(s, s.sel.anchor, ipt_at_point(s, pt));
}

// A drag above or below the text scrolls a row per tick, left or right of it by a character.
void drag_scroll(MleState& s) {
    // Window coordinates grow upward, so a y at or past yTop lies above the text. The top and
    // right edges are exclusive, hence >= on those two sides and < on the others.
    const RECTL area = text_area(s);
    const POINTL pt = s.drag_point;
    if (pt.y >= area.yTop)
        scroll_by_rows(s, -1);
    else if (pt.y < area.yBottom)
        scroll_by_rows(s, 1);
    if (pt.x < area.xLeft)
        set_x_offset(s, s.x_offset - s.metrics->average_width());
    else if (pt.x >= area.xRight)
        set_x_offset(s, s.x_offset + s.metrics->average_width());
    // Comes after the scrolling, so that the point is looked up in the rows now shown and the
    // selection grows even while the pointer rests.
    extend_to(s, pt);
}

} // namespace

MRESULT on_button1_down(MleState& s, MPARAM mp1, MPARAM mp2) {
    WinSetFocus(HWND_DESKTOP, s.hwnd);
    // With the capture, moves and the release reach this window even when the pointer has left it.
    WinSetCapture(HWND_DESKTOP, s.hwnd);
    const POINTL pt = point_of(mp1);
    const Ipt at = ipt_at_point(s, pt);
    s.store.break_undo_run();
    const bool extend = (static_cast<USHORT>(SHORT2FROMMP(mp2)) & KC_SHIFT) != 0;
    // Shift keeps the old anchor and extends the selection; a plain click puts both ends at one
    // place, which empties it.
    set_selection(s, extend ? s.sel.anchor : at, at);
    s.selecting = true;
    // A timer tick can come before the first move, and drag_scroll reads this point.
    s.drag_point = pt;
    WinStartTimer(anchor(s), s.hwnd, kDragScrollTimer, kDragScrollMillis);
    return MRFROMLONG(TRUE);
}

MRESULT on_button1_dblclk(MleState& s, MPARAM mp1) {
    // The cursor goes to the end of the word and the anchor to its start, so a later Shift+click
    // extends from the start.
    const auto [lo, hi] = word_around(s, ipt_at_point(s, point_of(mp1)));
    set_selection(s, lo, hi);
    return MRFROMLONG(TRUE);
}

MRESULT on_mouse_move(MleState& s, MPARAM mp1) {
    WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, FALSE));
    if (s.selecting) {
        s.drag_point = point_of(mp1);
        extend_to(s, s.drag_point);
    }
    return MRFROMLONG(TRUE);
}

MRESULT on_button1_up(MleState& s) {
    // Without a drag the capture was not taken here, so it is not released either.
    if (s.selecting) {
        s.selecting = false;
        WinStopTimer(anchor(s), s.hwnd, kDragScrollTimer);
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    }
    return MRFROMLONG(TRUE);
}

MRESULT on_wheel(MleState& s, MPARAM mp2) {
    // A positive count moves up: 2 notches give -6 rows.
    scroll_by_rows(s, -kWheelRows * static_cast<std::int64_t>(SHORT1FROMMP(mp2)));
    return MRFROMLONG(TRUE);
}

MRESULT on_timer(MleState& s, MPARAM mp1) {
    switch (ULONGFROMMP(mp1)) {
    case kBlinkTimer:
        s.cursor_on = !s.cursor_on;
        invalidate_cursor(s);
        break;
    case kDragScrollTimer:
        // A tick still under way when the button is released finds the flag cleared and does
        // nothing.
        if (s.selecting)
            drag_scroll(s);
        break;
    default: return WinDefWindowProc(s.hwnd, WM_TIMER, mp1, nullptr);
    }
    return nullptr;
}

MRESULT on_focus(MleState& s, MPARAM mp2) {
    s.focused = SHORT1FROMMP(mp2) != 0;
    // Starts with the visible phase, so the cursor shows at once instead of up to half a period
    // later.
    s.cursor_on = true;
    if (s.focused)
        WinStartTimer(anchor(s), s.hwnd, kBlinkTimer, kBlinkMillis);
    else
        WinStopTimer(anchor(s), s.hwnd, kBlinkTimer);
    invalidate_cursor(s);
    notify_owner(s, s.focused ? MLN_SETFOCUS : MLN_KILLFOCUS, MPFROMHWND(s.hwnd));
    return nullptr;
}

} // namespace pm::mle
