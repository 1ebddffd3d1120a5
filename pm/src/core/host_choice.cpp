// The host choice of a build that has the SDL host: the real desktop through SDL, or the
// headless host when CORVANE_HOST=headless asks for it.
#include "core/host_factory.h"
#include "host/headless/headless_host.h"
#include "sdl/sdl_host.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace pm {

std::unique_ptr<Host> make_host() {
    const char* asked = std::getenv("CORVANE_HOST");
    const std::string_view choice = asked ? asked : "sdl";
    if (choice == "headless")
        return std::make_unique<HeadlessHost>();
    if (choice != "sdl") {
        std::fprintf(stderr, "pm: CORVANE_HOST=%s names no host (sdl, headless)\n", asked);
        return nullptr;
    }
    std::string error;
    std::unique_ptr<Host> host = sdl::SdlHost::create({}, error);
    if (!host)
        std::fprintf(stderr, "pm: cannot open the desktop: %s\n", error.c_str());
    return host;
}

} // namespace pm
