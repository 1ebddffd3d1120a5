// Stands in for the menus' library in a build without it: no WC_MENU.
#include "core/services.h"

namespace pm {

void register_menu_classes(ClassTable&) {}

} // namespace pm
