// The keys a frame takes before its focus window sees them: its accelerator table, and the
// keys of the menus (F10 and a lone Alt for the action bar, Alt+mnemonic for a pull-down,
// Alt+Space for the system menu, Alt+F4 to close).
#pragma once

#include "pm/pmtypes.h"

namespace pm::menus {

// The frame's WM_TRANSLATEACCEL (mp1 = PQMSG of a WM_CHAR): TRUE when the frame took the key,
// having rewritten *qmsg into its command for the frame, or into WM_NULL when the key only
// started menu mode.
BOOL frame_translate_keys(HWND frame, QMSG& qmsg);

// Offers a key message, before it is dispatched, to its window and each window above it up
// to the top-level one as WM_TRANSLATEACCEL, until one takes it; nothing while menu mode has
// the keyboard. True when it was taken (*qmsg then holds what to dispatch instead).
bool translate_before_dispatch(QMSG& qmsg);

} // namespace pm::menus
