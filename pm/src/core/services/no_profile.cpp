// Stands in for the profile service in a build without its library: the System has none.
#include "core/services/service_ptr.h"

namespace pm {

ServicePtr<Profiles> make_profiles() {
    return no_service<Profiles>();
}

void hold_profile_writes(Profiles*) {}
void release_profile_writes(Profiles*) {}
void commit_profile_writes(Profiles*) {}

} // namespace pm
