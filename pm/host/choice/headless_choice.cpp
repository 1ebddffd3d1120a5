// The host that WinInitialize builds in tests that start pm through it: the headless host.
#include "host/headless/headless_host.h"
#include "system/host_factory.h"

namespace pm {

std::unique_ptr<Host> make_host() {
    return std::make_unique<HeadlessHost>();
}

} // namespace pm
