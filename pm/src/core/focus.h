// Focus, activation and capture inside the window manager.
#pragma once

#include "core/window.h"

namespace pm::wm {

// Makes `hwnd` the focus window (NULLHANDLE: none), activating its top-level window first.
// Sends, in order: WM_SETFOCUS(FALSE) to the old focus, WM_ACTIVATE(FALSE) to the old active
// window, WM_ACTIVATE(TRUE) to the new one, WM_SETFOCUS(TRUE) to the new focus.
void set_focus(HWND hwnd);
// Activates a top-level window (NULLHANDLE: none) and brings it to the top; focus moves to
// the window that had it when it was last active, else to the window itself.
void set_active(HWND top_level);
// Before w goes away or is hidden: focus, activation and capture leave w and its
// descendants (focus to w's parent when that is an ordinary window, activation to the next
// showing top-level window).
void input_leaves(Window& w);

} // namespace pm::wm
