// Stands in for the drawing service in a build without its library: the System has none.
#include "core/services/service_ptr.h"

namespace pm {

ServicePtr<Drawing> make_drawing() {
    return no_service<Drawing>();
}

} // namespace pm
