// pm's own control classes as a service: registered in a Core's class table when installed.
#pragma once

#include "core/service.h"

namespace pm {
class Core;
} // namespace pm

namespace pm::controls {

// Installed by the System before any window exists: registers WC_FRAME, WC_TITLEBAR,
// WC_SCROLLBAR, the frame's own buttons and the standard controls (WC_STATIC, WC_BUTTON,
// WC_ENTRYFIELD, WC_SPINBUTTON, WC_LISTBOX).
class StandardControls : public Service {
public:
    explicit StandardControls(Core& core);
};

} // namespace pm::controls
