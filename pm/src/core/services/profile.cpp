// The System's profile service, built from its own library, and the hooks that hold its writes
// for one message's handling.
#include "core/services/service_ptr.h"
#include "profile/profiles.h"

namespace pm {

ServicePtr<Profiles> make_profiles() {
    return own_service(std::make_unique<Profiles>());
}

void hold_profile_writes(Profiles* profiles) {
    profiles->hold_writes();
}

void release_profile_writes(Profiles* profiles) {
    profiles->release_writes();
}

void commit_profile_writes(Profiles* profiles) {
    profiles->commit_held_writes();
}

} // namespace pm
