// What the desktop learns of a top-level window besides its place and pixels: its role, its
// task-list entry and its icon. The services that make such windows (frames, menus, dialogs)
// tell the desktop through these calls, never through the host itself.
#pragma once

#include "host/host.h"
#include "pm/pmtypes.h"

namespace pm {

// Makes `top_level` a window of `role` belonging to `owner` (any window of the owning
// top-level window; NULLHANDLE for the window's own owner), as the desktop sees it. Told to
// the host at once, and again whenever the window becomes a top-level window. False when
// there is no Core or `top_level` is not a top-level window.
bool set_window_role(HWND top_level, WindowRole role, HWND owner);

// Whether the window has an entry in the desktop's task list.
bool set_task_list_entry(HWND top_level, TaskList entry);
// The picture the desktop shows for the window (task list, title); the view is read during
// the call only.
bool set_window_icon(HWND top_level, PixelsView icon);
// Where the frame's title bar and sizing border are and the sizes it may take, for a desktop
// whose window manager moves and sizes windows.
bool set_frame_parts(HWND top_level, const FrameParts& parts);

} // namespace pm
