// Changes to the window tree shared by creation, destruction, re-parenting and z-order.
#pragma once

#include "core/result.h"
#include "core/window.h"

namespace pm::wm {

// Puts child into parent's child list behind `behind` (HWND_TOP, HWND_BOTTOM or a sibling;
// an unknown sibling counts as HWND_TOP).
void link(Window& child, Window& parent, HWND behind);
// Takes w out of its parent's child list.
void unlink(Window& w);
// Moves w within its siblings; false when `behind` is not a sibling or a z-order constant.
bool restack(Window& w, HWND behind);

// The host learns of a window that became, or stopped being, a top-level window.
void register_top_level(Window& w);
void unregister_top_level(Window& w);

} // namespace pm::wm

namespace pm::wm {

// WinDestroyWindow's work: the window's children first, each after its own children, then the
// window's WM_DESTROY, then every handle of them invalid. Safe from inside the window's own
// procedure; a second call while the first runs does nothing.
Status destroy_window(Window& w);

} // namespace pm::wm
