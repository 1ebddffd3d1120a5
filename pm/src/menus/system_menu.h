// The frame's system menu: Restore, Move, Size, Minimize, Maximize and Close, with the
// states the frame's shape gives them, opened below the system-menu button.
#pragma once

#include "pm/pmtypes.h"

namespace pm::menus {

// Opens the system menu of `frame` in menu mode (by keyboard: Restore or the first enabled
// item selected). False when the frame has no system-menu button.
bool open_system_menu(HWND frame);
// The same, from a press on the button; a second press on it soon after closes the frame.
bool open_system_menu_by_pointer(HWND frame);

// Destroys the frame's system menu window, if one was made; the frame calls it as it goes.
void destroy_system_menu(HWND frame);

// Moves (SC_MOVE) or sizes (SC_SIZE) the frame by keyboard: arrows move it or its right and
// bottom edges, Enter keeps the change, Esc puts the frame back.
void track_frame_by_keyboard(HWND frame, USHORT command);

} // namespace pm::menus
