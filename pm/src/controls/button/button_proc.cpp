// The button's window procedure: BM_ messages, the pointer and the Space key.
#include "controls/button/button.h"

#include "controls/control_support.h"
#include "pm/pmbutton.h"
#include "pm/pmdlgcode.h"
#include "text/mnemonic.h"
#include "windraw/spaces.h"

#include <memory>

namespace pm::controls {

namespace {

// Turns pointer, keyboard and BM_ messages into changes of one ButtonState and into clicks.
// WM_CREATE attaches the state to the window; later messages look it up and go through dispatch,
// or get default processing when there is none. A press sets a down flag and the hilite, and the
// matching release clears both before it calls click_button, for the pointer as for Space. State
// changes only invalidate the window; the drawing is done on WM_PAINT by the variant's paint
// function.
ButtonState* state_of(HWND hwnd) {
    return control_state_as<ButtonState>(hwnd);
}

ULONG style_of(HWND hwnd) {
    return WinQueryWindowULong(hwnd, QWL_STYLE);
}

void redraw(HWND hwnd) {
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

// Invalidates only on a real change, so a stream of pointer moves or repeated Space presses
// doesn't repaint the button each time.
void set_hilite(HWND hwnd, ButtonState& s, bool hilite) {
    if (s.hilite != hilite) {
        s.hilite = hilite;
        redraw(hwnd);
    }
}

bool contains_pointer(HWND hwnd, MPARAM mp1) {
    const RECTL r = window_rect(hwnd);
    const LONG x = SHORT1FROMMP(mp1), y = SHORT2FROMMP(mp1);
    // The right and top edges are outside: in a button 10 wide, x = 9 is a hit and x = 10 is not.
    return x >= r.xLeft && x < r.xRight && y >= r.yBottom && y < r.yTop;
}

MRESULT bt_on_create(HWND hwnd, const CREATESTRUCT* cs) {
    auto s = std::make_unique<ButtonState>();
    // The variant lives in a constant table, so this pointer stays valid as long as the button.
    // The style comes from the window itself when no CREATESTRUCT is passed.
    s->kind = &button_kind(cs ? cs->flStyle : style_of(hwnd));
    set_control_state(hwnd, std::move(s));
    return MRFROMLONG(FALSE);
}

MRESULT bt_on_paint(HWND hwnd, const ButtonState& s) {
    const PaintSpace space(hwnd);
    const HPS hps = space.hps();
    s.kind->paint(hwnd, hps, s);
    return nullptr;
}

MRESULT bt_on_press(HWND hwnd) {
    if (!WinIsWindowEnabled(hwnd))
        return MRFROMLONG(TRUE);
    if (style_of(hwnd) & BS_NOPOINTERFOCUS)
        WinSetCapture(HWND_DESKTOP, hwnd);
    else if (!focus_and_capture(hwnd))
        return MRFROMLONG(TRUE);
    // The state is fetched only here, not taken as a parameter, because the focus change above can
    // destroy the button and its state.
    ButtonState& s = *state_of(hwnd);
    s.pointer_down = true;
    set_hilite(hwnd, s, true);
    return MRFROMLONG(TRUE);
}

MRESULT bt_on_move(HWND hwnd, ButtonState& s, MPARAM mp1, MPARAM mp2) {
    // While the pointer is held, the hilite follows it off the button and back on; without a
    // press, moves leave it alone.
    if (s.pointer_down)
        set_hilite(hwnd, s, contains_pointer(hwnd, mp1));
    return WinDefWindowProc(hwnd, WM_MOUSEMOVE, mp1, mp2);
}

MRESULT bt_on_release(HWND hwnd, ButtonState& s, MPARAM mp1) {
    // A release whose press didn't land on this button must not click it.
    if (!s.pointer_down)
        return MRFROMLONG(TRUE);
    s.pointer_down = false;
    WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    set_hilite(hwnd, s, false);
    // Releasing outside the button cancels the click. The click is the last step because the owner
    // may destroy the button during it, so s must not be used afterwards.
    if (contains_pointer(hwnd, mp1))
        click_button(hwnd, Source::Pointer);
    return MRFROMLONG(TRUE);
}

// Accepts Space either as a virtual key or as a character, since a WM_CHAR may carry just one of
// the two.
bool is_space(MPARAM mp1, MPARAM mp2) {
    const USHORT fs = CHARMSG_FS(mp1);
    return ((fs & KC_VIRTUALKEY) && CHARMSG_VKEY(mp2) == VK_SPACE) ||
           ((fs & KC_CHAR) && CHARMSG_CHR(mp2) == ' ');
}

// Space pushes the button in while it is down and clicks it when it comes up; every other
// key goes on to the owner (the dialog).
MRESULT bt_on_char(HWND hwnd, ButtonState& s, MPARAM mp1, MPARAM mp2) {
    const USHORT fs = CHARMSG_FS(mp1);
    if (!is_space(mp1, mp2) || (fs & (KC_CTRL | KC_ALT)))
        return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
    if (!(fs & KC_KEYUP)) {
        s.space_down = true;
        set_hilite(hwnd, s, true);
    } else if (s.space_down) {
        // Reached only if Space went down here, so a key-up left over from another control doesn't
        // click. The flags are reset first because s may be gone after click_button.
        s.space_down = false;
        set_hilite(hwnd, s, false);
        click_button(hwnd, Source::Keyboard);
    }
    return MRFROMLONG(TRUE);
}

MRESULT bt_on_focus(HWND hwnd, ButtonState& s, MPARAM mp2) {
    s.focused = SHORT1FROMMP(mp2) != FALSE;
    if (!s.focused) {
        s.space_down = false;
        // Losing the focus abandons a Space press, but a pointer press keeps its hilite. With only
        // Space down, pointer_down is false and the hilite goes off. It is set directly because
        // the redraw below happens in any case.
        s.hilite = s.pointer_down && s.hilite;
    }
    redraw(hwnd);
    return nullptr;
}

MRESULT bt_dialog_code(HWND hwnd, const ButtonState& s) {
    if (s.kind->behaviour != ButtonBehaviour::Push)
        return MRFROMLONG(static_cast<LONG>(s.kind->dialog_code));
    // Read from the live style, as BM_SETDEFAULT can change it after creation; the table's fixed
    // code can't reflect that.
    const bool is_default = (style_of(hwnd) & BS_DEFAULT) != 0;
    return MRFROMLONG(
        static_cast<LONG>(DLGC_BUTTON | (is_default ? DLGC_DEFAULT : DLGC_PUSHBUTTON)));
}

MRESULT bt_set_default(HWND hwnd, const ButtonState& s, MPARAM mp1) {
    if (s.kind->behaviour != ButtonBehaviour::Push)
        return MRFROMLONG(FALSE);
    // The last argument is the mask, so no style bit but BS_DEFAULT is touched.
    WinSetWindowBits(hwnd, QWL_STYLE, LONGFROMMP(mp1) ? BS_DEFAULT : 0, BS_DEFAULT);
    redraw(hwnd);
    return MRFROMLONG(TRUE);
}

MRESULT bt_set_hilite(HWND hwnd, ButtonState& s, MPARAM mp1) {
    const bool old = s.hilite;
    set_hilite(hwnd, s, LONGFROMMP(mp1) != 0);
    return MRFROMLONG(old ? TRUE : FALSE);
}

MRESULT bt_match_mnemonic(HWND hwnd, MPARAM mp1) {
    return MRFROMLONG(mnemonic_matches(window_text(hwnd), SHORT1FROMMP(mp1)) ? TRUE : FALSE);
}

MRESULT bt_redraw_after_default(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Default processing runs first, so the redraw is requested after it has dealt with the
    // change; its result is still what the sender gets.
    const MRESULT result = WinDefWindowProc(hwnd, msg, mp1, mp2);
    redraw(hwnd);
    return result;
}

MRESULT dispatch(HWND hwnd, ButtonState& s, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT: return bt_on_paint(hwnd, s);
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK: return bt_on_press(hwnd);
    case WM_MOUSEMOVE: return bt_on_move(hwnd, s, mp1, mp2);
    case WM_BUTTON1UP: return bt_on_release(hwnd, s, mp1);
    case WM_CHAR: return bt_on_char(hwnd, s, mp1, mp2);
    case WM_SETFOCUS: return bt_on_focus(hwnd, s, mp2);
    case WM_QUERYDLGCODE: return bt_dialog_code(hwnd, s);
    case WM_MATCHMNEMONIC: return bt_match_mnemonic(hwnd, mp1);
    // Counts as a keyboard click, so a push button's message carries FALSE for the pointer flag.
    case BM_CLICK: click_button(hwnd, Source::Keyboard); return nullptr;
    case BM_QUERYCHECK: return MRFROMSHORT(static_cast<SHORT>(s.check));
    case BM_SETCHECK: return MRFROMSHORT(static_cast<SHORT>(set_check(hwnd, s, SHORT1FROMMP(mp1))));
    case BM_QUERYCHECKINDEX: return MRFROMLONG(checked_index_in_group(hwnd));
    case BM_QUERYHILITE: return MRFROMLONG(s.hilite ? TRUE : FALSE);
    case BM_SETHILITE: return bt_set_hilite(hwnd, s, mp1);
    case BM_SETDEFAULT: return bt_set_default(hwnd, s, mp1);
    case WM_ENABLE: redraw(hwnd); return nullptr;
    case WM_SETWINDOWPARAMS:
    case WM_PRESPARAMCHANGED: return bt_redraw_after_default(hwnd, msg, mp1, mp2);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace

MRESULT EXPENTRY button_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE)
        return bt_on_create(hwnd, static_cast<const CREATESTRUCT*>(mp2));
    ButtonState* s = state_of(hwnd);
    return s ? dispatch(hwnd, *s, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace pm::controls
