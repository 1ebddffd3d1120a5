// The window classes of the menus, registered in every System.
#pragma once

#include "pm/pmtypes.h"

namespace pm {
class ClassTable;
}

namespace pm::menus {

MRESULT EXPENTRY menu_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// WC_MENU and the menu-mode window's class.
void register_menu_classes(ClassTable& classes);

} // namespace pm::menus
