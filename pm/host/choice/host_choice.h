// Which host the real program runs on, chosen at run time from the environment.
#pragma once

#include "host/host.h"

#include <iosfwd>
#include <memory>

namespace pm::sdl {

// Unset or "sdl", the SDL host (another value is reported on `log` and taken as "sdl"). When SDL
// cannot show windows at all, `log` says why and there is no host: WinInitialize then fails and
// the program ends at once. CORVANE_HOST=headless is refused the same way: the headless host
// is the tests', which build their System with it themselves (or link
// pm_host_choice_headless).
std::unique_ptr<Host> host_from_environment(std::ostream& log);

} // namespace pm::sdl
