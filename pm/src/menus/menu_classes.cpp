// Registers WC_MENU and the menu-mode window's class.
#include "core/window_class.h"
#include "menus/keyboard_track.h"
#include "menus/menu_mode.h"
#include "menus/menu_procs.h"
#include "pm/pmmenu.h"

namespace pm::menus {

void register_menu_classes(ClassTable& classes) {
    classes.add(WC_MENU, menu_proc, CS_SIZEREDRAW | CS_SAVEBITS, 0);
    classes.add(kTrackerClass, tracker_proc, 0, 0);
    classes.add(kKeyboardTrackClass, keyboard_track_proc, 0, 0);
}

} // namespace pm::menus
