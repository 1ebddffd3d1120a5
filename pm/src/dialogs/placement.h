// Where dialogs go on the screen: centred over an owner, and always kept on the screen.
#pragma once

#include "pm/pmtypes.h"

namespace pm::dialogs {

// The lower left corner that keeps a cx by cy window at `at` (desktop coordinates) wholly on
// the screen, as far as it fits.
POINTL kept_on_screen(POINTL at, LONG cx, LONG cy);
// The lower left corner of a cx by cy window centred over `owner` (NULLHANDLE or
// HWND_DESKTOP: the screen), kept on the screen.
POINTL centred_over(HWND owner, LONG cx, LONG cy);
// Moves top-level or child window `hwnd` so that its lower left corner is at desktop point
// `at`.
void move_to(HWND hwnd, POINTL at);

} // namespace pm::dialogs
