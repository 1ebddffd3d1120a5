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

// A window's rectangle from the position and size a caller asks for, kept where every window
// can be drawn: positions within PM's 16-bit coordinate range, sizes from 0 to kMaxExtent. A
// top-level window's surface is as large as the window, so an absurd size would otherwise ask
// for gigabytes; no display shows a window wider than kMaxExtent pixels.
inline constexpr LONG kMaxExtent = 8192;
Rect clamped_window_rect(LONG x, LONG y, LONG cx, LONG cy);
void show_window(Window& w, Visibility visibility);

} // namespace pm::wm
