// The host that WinInitialize builds when no System exists yet.
#pragma once

#include "host/host.h"

#include <memory>

namespace pm {

// Defined by the host chooser the program links (pm_host_choice), not by pm: pm never names a
// host. nullptr, with one line on stderr saying why, when the chosen host cannot start.
std::unique_ptr<Host> make_host();

} // namespace pm
