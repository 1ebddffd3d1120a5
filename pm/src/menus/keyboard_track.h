// The window class that moves and sizes a frame by keyboard.
#pragma once

#include "pm/pmtypes.h"

namespace pm::menus {

inline constexpr PCSZ kKeyboardTrackClass = "PM_KeyboardTrack";
MRESULT EXPENTRY keyboard_track_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

} // namespace pm::menus
