// The host that WinInitialize builds when no System exists yet; which one is decided by the
// build (the hosts that are part of it) and at run time (the environment), in one place.
#pragma once

#include "host/host.h"

#include <memory>

namespace pm {

// nullptr, with one line on stderr saying why, when the chosen host cannot start.
std::unique_ptr<Host> make_host();

} // namespace pm
