// The menus' window classes, from the menus' library.
#include "core/services.h"
#include "menus/menu_procs.h"

namespace pm {

void register_menu_classes(ClassTable& classes) {
    menus::register_menu_classes(classes);
}

} // namespace pm
