// Stands in for the edit control's library in a build without it: no WC_MLE.
#include "core/services.h"

namespace pm {

void register_edit_control_class(ClassTable&) {}

} // namespace pm
