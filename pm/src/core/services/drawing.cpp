// The System's drawing service, built from its own library.
#include "drawing/drawing.h"
#include "core/services/service_ptr.h"

namespace pm {

ServicePtr<Drawing> make_drawing() {
    return own_service(std::make_unique<Drawing>());
}

} // namespace pm
