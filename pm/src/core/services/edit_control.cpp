// The multi-line edit control's class, from the edit control's library.
#include "core/services.h"
#include "mle/mle_class.h"

namespace pm {

void register_edit_control_class(ClassTable& classes) {
    mle::register_mle_class(classes);
}

} // namespace pm
