// The whole window system: the core with every service installed.
#pragma once

#include "core/core.h"

#include <memory>

namespace pm {

// What a program runs on and what a test builds: a Core with all of pm's services, always.
// WinInitialize makes one when none exists yet.
class System : public Core {
public:
    // The Core's destructor takes the services down, in the reverse order.
    explicit System(std::unique_ptr<Host> host);
};

} // namespace pm
