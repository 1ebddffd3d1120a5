// The run-time choice between the SDL host (the desktop) and the headless host, and the host
// that WinInitialize gets from it.
#include "choice/host_choice.h"

#include "sdl/sdl_host.h"
#include "system/host_factory.h"

#include <cstdlib>
#include <iostream>
#include <string_view>

namespace pm::sdl {

std::unique_ptr<Host> host_from_environment(std::ostream& log) {
    const char* value = std::getenv("CORVANE_HOST");
    const std::string_view wanted = value ? value : "";
    if (wanted == "headless") {
        log << "corvane: CORVANE_HOST=headless names the tests' host, which shows nothing and "
               "takes no input; unset CORVANE_HOST to run on the desktop\n";
        return nullptr;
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

namespace pm {

std::unique_ptr<Host> make_host() {
    return sdl::host_from_environment(std::cerr);
}

} // namespace pm
