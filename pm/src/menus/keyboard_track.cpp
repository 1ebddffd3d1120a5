// Moving and sizing a frame by keyboard (the system menu's Move and Size): an invisible child
// of the frame takes the keys until Enter or Esc.
#include "menus/keyboard_track.h"
#include "core/control_state.h"
#include "menus/system_menu.h"
#include "pm/pmwin.h"

#include <algorithm>

#include <memory>

namespace pm::menus {

namespace {

// How far one arrow key moves the frame or its edge.
constexpr LONG kStep = 8;

struct KeyboardTrack : ControlState {
    HWND frame = NULLHANDLE;
    USHORT command = 0;             // SC_MOVE or SC_SIZE
    SWP start{};                    // where the frame was, for Esc
    HWND focus_before = NULLHANDLE; // gets the focus back at the end
};

SWP position_of(HWND hwnd) {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return swp;
}

// Moves the frame, or its right and bottom edges, one step along the arrow.
void step(const KeyboardTrack& t, USHORT vk) {
    SWP s = position_of(t.frame);
    const LONG dx = vk == VK_RIGHT ? kStep : vk == VK_LEFT ? -kStep : 0;
    const LONG dy = vk == VK_UP ? kStep : vk == VK_DOWN ? -kStep : 0;
    if (t.command == SC_MOVE) {
        s.x += dx;
        s.y += dy;
    } else {
        s.cx = std::max<LONG>(s.cx + dx, 2 * kStep);
        const LONG cy = std::max<LONG>(s.cy - dy, 2 * kStep);
        s.y += s.cy - cy;
        s.cy = cy;
    }
    WinSetWindowPos(t.frame, NULLHANDLE, s.x, s.y, s.cx, s.cy, SWP_MOVE | SWP_SIZE);
}

enum class Outcome { Keep, PutBack, FocusLost };

// Ends the track; the state goes with the window, so it is read first.
void finish(HWND hwnd, const KeyboardTrack& t, Outcome outcome) {
    const SWP start = t.start;
    const HWND frame = t.frame, focus = t.focus_before;
    if (outcome == Outcome::PutBack)
        WinSetWindowPos(frame, NULLHANDLE, start.x, start.y, start.cx, start.cy,
                        SWP_MOVE | SWP_SIZE);
    if (outcome != Outcome::FocusLost && WinIsWindow(NULLHANDLE, focus))
        WinSetFocus(HWND_DESKTOP, focus);
    WinDestroyWindow(hwnd);
}

MRESULT track_on_char(HWND hwnd, const KeyboardTrack& t, MPARAM mp1, MPARAM mp2) {
    if (CHARMSG_FS(mp1) & KC_KEYUP || !(CHARMSG_FS(mp1) & KC_VIRTUALKEY))
        return MRFROMLONG(TRUE);
    switch (const USHORT vk = CHARMSG_VKEY(mp2)) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: step(t, vk); break;
    case VK_ENTER:
    case VK_NEWLINE: finish(hwnd, t, Outcome::Keep); break;
    case VK_ESC: finish(hwnd, t, Outcome::PutBack); break;
    default: break;
    }
    return MRFROMLONG(TRUE);
}

} // namespace

MRESULT EXPENTRY keyboard_track_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const auto* t = control_state_as<KeyboardTrack>(hwnd);
    if (!t)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_CHAR: return track_on_char(hwnd, *t, mp1, mp2);
    case WM_SETFOCUS:
        if (!SHORT1FROMMP(mp2))
            finish(hwnd, *t, Outcome::Keep);
        return nullptr;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

void track_frame_by_keyboard(HWND frame, USHORT command) {
    const HWND hwnd = WinCreateWindow(frame, kKeyboardTrackClass, nullptr, 0, 0, 0, 0, 0, frame,
                                      HWND_BOTTOM, 0, nullptr, nullptr);
    auto state = std::make_unique<KeyboardTrack>();
    state->frame = frame;
    state->command = command;
    state->start = position_of(frame);
    state->focus_before = WinQueryFocus(HWND_DESKTOP);
    if (hwnd && set_control_state(hwnd, std::move(state)))
        WinSetFocus(HWND_DESKTOP, hwnd);
}

} // namespace pm::menus
