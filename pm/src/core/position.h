// Position, size, z-order, visibility and the minimized/maximized state of windows.
#pragma once

#include "core/result.h"
#include "core/window.h"
#include "host/host.h"

namespace pm::wm {

// WinSetWindowPos's work. Message order: WM_MINMAXFRAME (for SWP_MINIMIZE / MAXIMIZE /
// RESTORE), WM_ADJUSTWINDOWPOS (size or move without SWP_NOADJUST; the window may change the
// SWP it is given), then the change itself, WM_SHOW when visibility changed,
// WM_WINDOWPOSCHANGED (whose default processing sends WM_SIZE and, with CS_MOVENOTIFY,
// WM_MOVE), and last the activation that SWP_ACTIVATE / SWP_DEACTIVATE ask for.
Status set_window_pos(Window& w, SWP swp);
void show_window(Window& w, Visibility visibility);

} // namespace pm::wm
