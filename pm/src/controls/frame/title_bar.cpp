// The title bar (WC_TITLEBAR): the frame's title in the active or inactive look; dragging it
// moves the frame, a double click maximizes or restores it.
#include "controls/frame/frame.h"

#include "look/look.h"
#include "pm/pmframe.h"
#include "pm/pmgpi.h"
#include "windraw/spaces.h"

#include <string>

namespace pm::controls {

namespace {

HWND frame_of(HWND titlebar) {
    return WinQueryWindow(titlebar, QW_PARENT);
}

// A frame without state counts as inactive.
bool frame_is_active(HWND frame) {
    const FrameState* s = frame_state(frame);
    return s && s->active;
}

std::string text_of(HWND hwnd) {
    // One byte more than the length leaves room for the terminating zero that the query writes;
    // the resize then cuts the string to what was copied. A title of 6 bytes takes a buffer of 7
    // and ends as a string of 6.
    std::string text(std::size_t(WinQueryWindowTextLength(hwnd)) + 1, '\0');
    text.resize(std::size_t(WinQueryWindowText(hwnd, LONG(text.size()), text.data())));
    return text;
}

MRESULT title_on_paint(HWND hwnd) {
    const PaintSpace space(hwnd);
    const HPS hps = space.hps();
    look::use_rgb(hps);
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    const bool active = frame_is_active(frame_of(hwnd));
    look::fill(hps, r, active ? look::kActiveTitle : look::kInactiveTitle);
    // On an active title the first edge colour equals the fill, so only the shadow edge stands
    // out.
    look::bevel(hps, r, look::Relief::Raised, active ? look::kActiveTitle : look::kLight,
                look::kShadow);
    const std::string text = text_of(hwnd);
    // Keeps the text clear of the bevel drawn just before.
    RECTL text_rect = look::inset(r, 2);
    WinDrawText(hps, LONG(text.size()), text.c_str(), &text_rect,
                active ? look::kActiveTitleText : look::kInactiveTitleText, 0,
                DT_CENTER | DT_VCENTER);
    return nullptr;
}

MRESULT title_on_set_params(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    // The default procedure stores the new text first; the repaint asked for next reads it back
    // through text_of.
    MRESULT r = WinDefWindowProc(hwnd, WM_SETWINDOWPARAMS, mp1, mp2);
    WinInvalidateRect(hwnd, nullptr, FALSE);
    return r;
}

MRESULT title_on_press(HWND hwnd) {
    const HWND frame = frame_of(hwnd);
    // A maximized frame is not moved. The message is sent, not posted, so the press is answered
    // only once the frame has finished handling it.
    if (!(WinQueryWindowULong(frame, QWL_STYLE) & WS_MAXIMIZED))
        WinSendMsg(frame, WM_TRACKFRAME, MPFROMLONG(LONG(TF_MOVE)), nullptr);
    return MRFROMLONG(TRUE);
}

MRESULT title_on_double_click(HWND hwnd) {
    const HWND frame = frame_of(hwnd);
    // Only the maximized bit is tested, so a frame in any other state, minimized included, is
    // asked to maximize.
    const bool maximized = (WinQueryWindowULong(frame, QWL_STYLE) & WS_MAXIMIZED) != 0;
    WinPostMsg(frame, WM_SYSCOMMAND, MPFROMSHORT(SHORT(maximized ? SC_RESTORE : SC_MAXIMIZE)),
               MPFROM2SHORT(CMDSRC_OTHER, TRUE));
    return MRFROMLONG(TRUE);
}

} // namespace

// The control keeps no state of its own: title, active look and frame style are read when needed.
// The first click of a double click arrives as WM_BUTTON1DOWN, so title_on_press has run before
// title_on_double_click is called.
MRESULT EXPENTRY title_bar_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT: return title_on_paint(hwnd);
    case WM_SETWINDOWPARAMS: return title_on_set_params(hwnd, mp1, mp2);
    case WM_BUTTON1DOWN: return title_on_press(hwnd);
    case WM_BUTTON1DBLCLK: return title_on_double_click(hwnd);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::controls
