// Where input goes: focus, active window, capture, the pointer, and input not yet delivered.
#pragma once

#include "base/geometry.h"
#include "host/host.h"
#include "pm/pmtypes.h"

#include <array>
#include <deque>

namespace pm {

// What the click and double-click detection remembers of one mouse button.
struct ButtonTrack {
    bool down = false;
    HWND down_window = NULLHANDLE; // where the press went
    Point down_pos;                // desktop coordinates
    Millis press_time = 0;
    bool has_pressed = false;      // press_time and down_pos are set
    bool press_was_double = false; // the current press became WM_BUTTONnDBLCLK
};

struct InputState {
    HWND focus = NULLHANDLE;
    HWND active = NULLHANDLE; // a top-level window (child of the desktop) or NULLHANDLE
    HWND capture = NULLHANDLE;
    Point pointer; // desktop coordinates
    HPOINTER pointer_shape = NULLHANDLE;
    // Input events from the host, in order, turned into messages when the loop reaches them
    // (so that focus and capture are those of that moment, as PM reads its system queue).
    std::deque<HostEvent> pending;
    std::deque<QMSG> ready; // messages made from the front of `pending`, not yet retrieved
    std::array<ButtonTrack, 3> buttons;
};

} // namespace pm
