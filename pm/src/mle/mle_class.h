// The WC_MLE window class: its window procedure, and the service that registers it.
#pragma once

#include "core/service.h"
#include "pm/pmtypes.h"

namespace pm {
class Core;
}

namespace pm::mle {

MRESULT EXPENTRY mle_window_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Installed by the System with pm's other public classes: registers WC_MLE in the Core.
class EditControl : public Service {
public:
    explicit EditControl(Core& core);
};

} // namespace pm::mle
