// The menus as a service: their window classes and their input filter, installed in a Core.
#include "menus/menu_service.h"

#include "core/core.h"
#include "core/window_class.h"
#include "menus/frame_keys.h"
#include "menus/keyboard_track.h"
#include "menus/menu_mode.h"
#include "menus/menu_procs.h"
#include "pm/pmmenu.h"

namespace pm::menus {

Menus::Menus(Core& core) {
    ClassTable& classes = core.classes();
    classes.add(WC_MENU, menu_proc, CS_SIZEREDRAW | CS_SAVEBITS, 0);
    classes.add(kTrackerClass, tracker_proc, 0, 0);
    classes.add(kKeyboardTrackClass, keyboard_track_proc, 0, 0);
    core.add_input_filter([](QMSG& msg) {
        return translate_before_dispatch(msg) && msg.msg == WM_NULL ? FilterOutcome::Consumed
                                                                    : FilterOutcome::Pass;
    });
}

Menus& menu_service() {
    return Core::current()->service<Menus>();
}

} // namespace pm::menus
