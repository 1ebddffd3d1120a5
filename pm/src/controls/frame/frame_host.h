// What the host learns of a top-level frame: its icon and its task-list entry.
#pragma once

#include "controls/frame/frame.h"

namespace pm::controls {

// Tells the host the frame's icon (FCF_ICON) and task-list entry (FCF_TASKLIST) when the
// frame is a top-level window; nothing for a frame inside another window.
void tell_host_about_frame(HWND frame, const FrameState& state);
// Tells the host of a top-level frame where its title bar and sizing border are, as laid out
// now, and its tracking limits (WM_QUERYTRACKINFO); in the minimised or maximised state they
// neither move nor size it.
void tell_host_frame_parts(HWND frame, const FrameState& state);

} // namespace pm::controls
