// pm's own control classes as a service: registered in a Core's class table when installed.
#pragma once

#include "core/service.h"

namespace pm {
class Core;
} // namespace pm

namespace pm::controls {

// Installed by the System before any window exists: registers WC_FRAME, WC_TITLEBAR,
// WC_SCROLLBAR and the frame's own buttons.
class StandardControls : public Service {
public:
    explicit StandardControls(Core& core);
};

} // namespace pm::controls
