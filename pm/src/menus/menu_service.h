// The menus as a service of the window system: their classes, the menu mode now running, the
// accelerator tables, and the filter that gives the frames the keys first.
#pragma once

#include "core/service.h"
#include "menus/accel_tables.h"
#include "pm/pmtypes.h"

namespace pm {
class Core;
}

namespace pm::menus {

// Installed by the System: registers WC_MENU and the menus' own window classes, and adds the
// input filter that offers each key to the frames before the focus window sees it.
class Menus : public Service {
public:
    explicit Menus(Core& core);

    HWND mode = NULLHANDLE; // the window that runs menu mode now (at most one), or NULLHANDLE
    AccelTables accels;
    bool alt_alone = false; // Alt is down and no other key went down since (menu mode by Alt)
};

// The current Core's menu service.
Menus& menu_service();

} // namespace pm::menus
