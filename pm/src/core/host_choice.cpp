// The host choice of a build that has the SDL host: the SDL host decides from the environment.
#include "core/host_factory.h"
#include "sdl/host_choice.h"

#include <iostream>

namespace pm {

std::unique_ptr<Host> make_host() {
    return sdl::host_from_environment(std::cerr);
}

} // namespace pm
