// What the menus keep for the whole window system, beside the state of each menu window.
#pragma once

#include "menus/accel_tables.h"
#include "pm/pmtypes.h"

namespace pm::menus {

struct MenuService {
    HWND mode = NULLHANDLE; // the window that runs menu mode now (at most one), or NULLHANDLE
    AccelTables accels;
    bool alt_alone = false; // Alt is down and no other key went down since (menu mode by Alt)
};

// The current System's menu service.
MenuService& menu_service();

} // namespace pm::menus
