// The run-time choice between the SDL host (the desktop) and the headless host.
#include "host_choice.h"

#include "host/headless/headless_host.h"
#include "sdl_host.h"

#include <cstdlib>
#include <ostream>
#include <string_view>

namespace pm::sdl {

// Picks the host by CORVANE_HOST: exactly "headless" gives the headless one, and any other value,
// as well as none, tries the SDL host. When SdlHost::create yields nothing, its error is logged
// and the result is null, with no fallback to headless.
std::unique_ptr<Host> host_from_environment(std::ostream& log) {
    const char* value = std::getenv("CORVANE_HOST");
    const std::string_view wanted = value ? value : "";
    if (wanted == "headless") {
        return std::make_unique<HeadlessHost>();
    }
    if (!wanted.empty() && wanted != "sdl") {
        log << "corvane: CORVANE_HOST=" << wanted << " is unknown (headless or sdl): using sdl\n";
    }
    std::string error;
    if (std::unique_ptr<SdlHost> host = SdlHost::create({}, error)) {
        return host;
    }
    log << "corvane: no desktop to show windows on: " << error << '\n';
    return nullptr;
}

} // namespace pm::sdl
