// pm's own window classes, from the controls library.
#include "controls/register_classes.h"
#include "core/services.h"

namespace pm {

void register_control_classes(ClassTable& classes) {
    controls::register_classes(classes);
}

} // namespace pm
