// Invalid regions and the WM_PAINT that the loop makes for them.
#pragma once

#include "core/message_queue.h"
#include "core/window.h"

#include <optional>

namespace pm::wm {

enum class Descendants { Include, Exclude, ByClipStyle };

// Adds area (w's coordinates, clipped to w) to w's invalid region; with Include the same
// area is invalid in the descendants under it too. ByClipStyle is PM's default: descendants
// are included unless w has WS_CLIPCHILDREN.
void invalidate(Window& w, const Region& area, Descendants descendants);
void invalidate_all(Window& w, Descendants descendants);
void validate(Window& w, const Region& area, Descendants descendants);
// The area of w that a change of `child` on screen uncovered, invalid in w and the windows
// under it: `old_rect` is in w's coordinates.
void expose_in_parent(Window& parent, const Rect& old_rect);

// A showing window with an invalid region that the filter accepts, parents before children,
// topmost first; NULLHANDLE when none.
HWND window_needing_paint(const MessageFilter& filter);

} // namespace pm::wm
