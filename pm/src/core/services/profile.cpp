// The System's profile service, built from its own library.
#include "core/services/service_ptr.h"
#include "profile/profiles.h"

namespace pm {

ServicePtr<Profiles> make_profiles() {
    return own_service(std::make_unique<Profiles>());
}

} // namespace pm
