// The spin button's arrows (pointer, with auto-repeat), its Up and Down keys, and the filter
// on what can be typed into its entry field.
#include "controls/spinbutton/spin_button.h"

#include "controls/auto_repeat.h"
#include "controls/control_support.h"
#include "pm/pmspin.h"

namespace pm::controls {

namespace {

// Splits the column at the same middle row as sp_on_paint, so a click hits the arrow drawn there.
// In a column from 0 to 21 the middle is 10: rows 10 to 20 are Up, 0 to 9 Down.
SpinArrow arrow_at(HWND hwnd, MPARAM mp1) {
    const RECTL r = arrows_rect(hwnd);
    const LONG x = SHORT1FROMMP(mp1), y = SHORT2FROMMP(mp1);
    if (x < r.xLeft || x >= r.xRight || y < r.yBottom || y >= r.yTop)
        return SpinArrow::None;
    return y >= (r.yBottom + r.yTop) / 2 ? SpinArrow::Up : SpinArrow::Down;
}

// One step in the arrow's direction, then its notification. The owner may destroy the spin
// button while told.
void arrow_step(SpinButtonState& s, SpinArrow arrow) {
    // Copied first, because step can reach the owner through EN_CHANGE and SPBN_CHANGE, and s may
    // be gone when it returns.
    const HWND hwnd = s.hwnd;
    step(s, arrow == SpinArrow::Up ? 1 : -1);
    if (control_state_as<SpinButtonState>(hwnd))
        notify_owner(hwnd, arrow == SpinArrow::Up ? SPBN_UPARROW : SPBN_DOWNARROW);
}

bool is_master(HWND hwnd) {
    return (WinQueryWindowULong(hwnd, QWL_STYLE) & SPBS_MASTER) != 0;
}

} // namespace

RECTL arrows_rect(HWND hwnd) {
    const RECTL r = window_rect(hwnd);
    // Without SPBS_MASTER the column is empty at the right edge, so arrow_at finds no arrow and
    // sp_on_paint draws none.
    if (!is_master(hwnd))
        return {r.xRight, r.yBottom, r.xRight, r.yTop};
    const LONG width = std::min<LONG>(WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL), r.xRight / 2);
    return {r.xRight - width, r.yBottom, r.xRight, r.yTop};
}

MRESULT sp_on_button_down(SpinButtonState& s, MPARAM mp1) {
    const SpinArrow arrow = arrow_at(s.hwnd, mp1);
    if (arrow == SpinArrow::None || !WinIsWindowEnabled(s.hwnd))
        return MRFROMLONG(TRUE);
    const HWND hwnd = s.hwnd;
    WinSetFocus(HWND_DESKTOP, s.entry);
    // The focus change tells the owner SPBN_SETFOCUS through the entry field, and the owner may
    // destroy the spin button then. The state is looked up again instead of using s.
    SpinButtonState* now = control_state_as<SpinButtonState>(hwnd);
    if (!now)
        return MRFROMLONG(TRUE);
    now->pressed = arrow;
    now->pointer_on_arrow = true;
    WinSetCapture(HWND_DESKTOP, hwnd);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    WinStartTimer(WinQueryAnchorBlock(hwnd), hwnd, kSpinRepeatTimer, kRepeatDelay);
    // The first step comes at once, without waiting for the timer. It goes last because the state
    // may not outlive it.
    arrow_step(*now, arrow);
    return MRFROMLONG(TRUE);
}

MRESULT sp_on_mouse_move(SpinButtonState& s, MPARAM mp1, MPARAM mp2) {
    if (s.pressed == SpinArrow::None)
        return WinDefWindowProc(s.hwnd, WM_MOUSEMOVE, mp1, mp2);
    // Leaving the pressed arrow only pauses the repeat: pressed and the timer stay, so coming back
    // to the same arrow resumes it. The other arrow counts as outside.
    const bool on = arrow_at(s.hwnd, mp1) == s.pressed;
    if (on != s.pointer_on_arrow) {
        s.pointer_on_arrow = on;
        WinInvalidateRect(s.hwnd, nullptr, FALSE);
    }
    return MRFROMLONG(TRUE);
}

MRESULT sp_on_button_up(SpinButtonState& s) {
    if (s.pressed == SpinArrow::None)
        return MRFROMLONG(TRUE);
    // Cleared first, so that a timer message still to come is ignored by sp_on_timer.
    s.pressed = SpinArrow::None;
    WinStopTimer(WinQueryAnchorBlock(s.hwnd), s.hwnd, kSpinRepeatTimer);
    WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    WinInvalidateRect(s.hwnd, nullptr, FALSE);
    notify_owner(s.hwnd, SPBN_ENDSPIN);
    return MRFROMLONG(TRUE);
}

MRESULT sp_on_timer(SpinButtonState& s, MPARAM mp1) {
    if (ULONGFROMMP(mp1) != kSpinRepeatTimer || s.pressed == SpinArrow::None)
        return nullptr;
    // The first repeat comes after the longer delay; the rest follow at the repeat rate.
    WinStartTimer(WinQueryAnchorBlock(s.hwnd), s.hwnd, kSpinRepeatTimer, kRepeatInterval);
    // The timer was restarted above even with the pointer off the arrow, which lets the repeat
    // resume. The step follows the restart because it may end the state.
    if (s.pointer_on_arrow)
        arrow_step(s, s.pressed);
    return nullptr;
}

// Up and Down reach the spin button from its entry field, which leaves them to its owner.
MRESULT sp_on_char(SpinButtonState& s, MPARAM mp1, MPARAM mp2) {
    const USHORT fs = CHARMSG_FS(mp1);
    const USHORT vk = CHARMSG_VKEY(mp2);
    if (!(fs & KC_VIRTUALKEY) || (vk != VK_UP && vk != VK_DOWN) || (fs & (KC_CTRL | KC_ALT)))
        return WinDefWindowProc(s.hwnd, WM_CHAR, mp1, mp2);
    // Each key-down message makes one step; the release only reports the end of the spin.
    if (fs & KC_KEYUP)
        notify_owner(s.hwnd, SPBN_ENDSPIN);
    else
        arrow_step(s, vk == VK_UP ? SpinArrow::Up : SpinArrow::Down);
    return MRFROMLONG(TRUE);
}

MRESULT EXPENTRY spin_entry_filter(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The entry field is a child of the spin button, so the state is found through its parent.
    const SpinButtonState* s = control_state_as<SpinButtonState>(WinQueryWindow(hwnd, QW_PARENT));
    if (!s || !s->entry_proc)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    if (msg == WM_CHAR) {
        const USHORT fs = CHARMSG_FS(mp1);
        const USHORT ch = CHARMSG_CHR(mp2);
        // Control characters below 0x20, such as Backspace, are not counted as typed and still
        // reach the field.
        const bool typed = (fs & KC_CHAR) && !(fs & (KC_CTRL | KC_ALT | KC_KEYUP)) && ch >= 0x20;
        const ULONG style = WinQueryWindowULong(s->hwnd, QWL_STYLE);
        const bool numeric_char = (ch >= '0' && ch <= '9') || ch == '-';
        // Answering TRUE without calling entry_proc drops the character. A minus sign passes at
        // any place; SpinModel::parse decides later whether the whole text is a number.
        if (typed && (style & SPBS_NUMERICONLY) && !numeric_char)
            return MRFROMLONG(TRUE);
    }
    return s->entry_proc(hwnd, msg, mp1, mp2);
}

} // namespace pm::controls
