// Presentation parameters: storage on the window, inheritance, and change notification.
#pragma once

#include "core/window.h"

#include <vector>

namespace pm::wm {

// The records of a PRESPARAMS block as WinCreateWindow takes it; a malformed block yields the
// records that fit inside its stated size.
std::vector<PresParam> parse_presparams(const void* block);
// Where w's missing values come from: its owner, else its parent; nullptr at the top.
Window* inherit_source(const Window& w);
// WM_PRESPARAMCHANGED's default processing: tells every window that inherits attribute `id`
// straight from w (it has no value of its own); each passes it on the same way.
void forward_presparam_change(Window& w, ULONG id);

} // namespace pm::wm
