// A typed slot in each window record for the private state of pm's own controls, so that a
// control never takes the user's window words for itself.
#pragma once

#include "pm/pmtypes.h"

#include <memory>

namespace pm {

// Base of a control's state struct; the window manager deletes it after the window's
// WM_DESTROY, so a control may still read it while handling WM_DESTROY.
class ControlState {
public:
    virtual ~ControlState() = default;
};

// The state set on hwnd, or nullptr when there is none or hwnd is not a window.
ControlState* control_state(HWND hwnd);
// Replaces hwnd's state (the old one is deleted); false when hwnd is not a window.
bool set_control_state(HWND hwnd, std::unique_ptr<ControlState> state);

template <class T>
T* control_state_as(HWND hwnd) {
    return dynamic_cast<T*>(control_state(hwnd));
}

} // namespace pm
