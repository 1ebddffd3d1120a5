// Stands in for the controls library in a build without it: no classes of pm's own.
#include "core/services.h"

namespace pm {

void register_control_classes(ClassTable&) {}

} // namespace pm
