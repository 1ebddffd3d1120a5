// The host choice of a build that has only the headless host: always the headless host.
#include "core/host_factory.h"
#include "host/headless/headless_host.h"

namespace pm {

std::unique_ptr<Host> make_host() {
    return std::make_unique<HeadlessHost>();
}

} // namespace pm
