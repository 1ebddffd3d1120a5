// Where a menu window opens on the screen: pull-downs, cascades and pop-ups, in desktop
// coordinates (y up), kept on the screen.
#pragma once

#include "base/geometry.h"
#include "pm/pmtypes.h"

namespace pm::menus {

// The desktop's size, and a window's rectangle on it.
Size screen_size();
Rect desktop_rect(HWND hwnd);

// Below the action-bar title `title`, left edges aligned; above it when the screen ends
// below, and moved left as far as the screen's right edge needs.
Rect place_pull_down(const Rect& title, Size menu, Size screen);
// Right of the menu `from`, its top at the top of the item `item`; left of `from` when the
// screen ends on the right; moved up or down to stay on the screen.
Rect place_cascade(const Rect& from, const Rect& item, Size menu, Size screen);
// A pop-up with its lower left corner at `at`; PU_HCONSTRAIN and PU_VCONSTRAIN in `fs` move
// it back onto the screen across and up and down (without them it may reach past an edge).
Rect place_popup(Point at, Size menu, Size screen, ULONG fs);

} // namespace pm::menus
