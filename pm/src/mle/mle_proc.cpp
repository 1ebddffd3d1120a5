// The edit control's window procedure: each message to the handler of its concern.
#include "core/core.h"
#include "core/window_class.h"
#include "mle/edit.h"
#include "mle/font.h"
#include "mle/keys.h"
#include "mle/messages.h"
#include "mle/mle_class.h"
#include "mle/mouse.h"
#include "mle/paint.h"
#include "mle/scroll_bars.h"
#include "mle/view.h"

namespace pm::mle {

namespace {

// Takes each message of an edit control to the code that answers it. The window procedure makes
// the control's state on WM_CREATE and looks it up for every later message; dispatch then tries
// its own switch, the MLM_ handler tables and last the default procedure. Creation has an order to
// keep: the state comes first because all the other steps work on it, and the scroll bars come
// before the geometry, which leaves out the room they take.
MRESULT on_create(HWND hwnd, const CREATESTRUCT* cs) {
    const ULONG style = cs ? cs->flStyle : WinQueryWindowULong(hwnd, QWL_STYLE);
    set_control_state(hwnd, std::make_unique<MleState>(hwnd, style));
    MleState& s = *state_of(hwnd);
    // The text never draws over the scroll bars.
    WinSetWindowBits(hwnd, QWL_STYLE, WS_CLIPCHILDREN, WS_CLIPCHILDREN);
    create_scroll_bars(s);
    place_scroll_bars(s);
    measure_geometry(s);
    apply_font(s);
    if (cs && cs->pszText && *cs->pszText) {
        set_text(s, cs->pszText);
        // Text given at creation doesn't count as a change, so both flags start out false whatever
        // set_text did to them.
        s.changed = false;
        s.text_was_changed = false;
    }
    return MRFROMLONG(FALSE);
}

MRESULT on_size(MleState& s) {
    place_scroll_bars(s);
    // Measured before relayout, so that it finds the rectangles of the new size.
    measure_geometry(s);
    relayout(s);
    return nullptr;
}

MRESULT on_presparam_changed(MleState& s, MPARAM mp1, MPARAM mp2) {
    // A new font needs new metrics; another presentation parameter only needs the text drawn
    // again. The default procedure gets the message either way.
    if (ULONGFROMMP(mp1) == PP_FONTNAMESIZE) {
        apply_font(s);
        finish_edit(s);
    } else {
        invalidate_text(s);
    }
    return WinDefWindowProc(s.hwnd, WM_PRESPARAMCHANGED, mp1, mp2);
}

MRESULT on_destroy(MleState& s) {
    const HAB hab = WinQueryAnchorBlock(s.hwnd);
    // Stops both timers while the window handle is still valid; the state isn't freed here.
    WinStopTimer(hab, s.hwnd, kBlinkTimer);
    WinStopTimer(hab, s.hwnd, kDragScrollTimer);
    return nullptr;
}

MRESULT dispatch(MleState& s, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_SIZE: return on_size(s);
    case WM_PAINT: return paint(s);
    case WM_CHAR: return on_char(s, mp1, mp2);
    case WM_BUTTON1DOWN: return on_button1_down(s, mp1, mp2);
    case WM_BUTTON1DBLCLK: return on_button1_dblclk(s, mp1);
    case WM_BUTTON1UP: return on_button1_up(s);
    case WM_MOUSEMOVE: return on_mouse_move(s, mp1);
    case WM_MOUSEWHEEL: return on_wheel(s, mp2);
    case WM_TIMER: return on_timer(s, mp1);
    case WM_SETFOCUS: return on_focus(s, mp2);
    case WM_VSCROLL: return on_vscroll(s, mp2);
    case WM_HSCROLL: return on_hscroll(s, mp2);
    case WM_PRESPARAMCHANGED: return on_presparam_changed(s, mp1, mp2);
    case WM_SETWINDOWPARAMS: return set_window_params(s, static_cast<const WNDPARAMS*>(mp1));
    case WM_QUERYWINDOWPARAMS: return query_window_params(s, static_cast<WNDPARAMS*>(mp1));
    case WM_ENABLE: invalidate_text(s); return nullptr;
    case WM_DESTROY: return on_destroy(s);
    default: break;
    }
    if (const MessageHandler handler = find_handler(msg))
        return handler(s, mp1, mp2);
    return WinDefWindowProc(s.hwnd, msg, mp1, mp2);
}

} // namespace

MRESULT EXPENTRY mle_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE)
        return on_create(hwnd, static_cast<const CREATESTRUCT*>(mp2));
    MleState* s = state_of(hwnd);
    // Without a state, as for a message sent ahead of WM_CREATE, only the default procedure can
    // answer.
    return s ? dispatch(*s, msg, mp1, mp2) : WinDefWindowProc(hwnd, msg, mp1, mp2);
}

EditControl::EditControl(Core& core) {
    core.classes().add(WC_MLE, mle_window_proc, 0, 0);
}

} // namespace pm::mle
