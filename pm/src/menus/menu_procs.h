// The window procedure of WC_MENU.
#pragma once

#include "pm/pmtypes.h"

namespace pm::menus {

MRESULT EXPENTRY menu_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

} // namespace pm::menus
