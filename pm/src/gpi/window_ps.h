// How presentation spaces are made: for the window manager's windows and for memory bitmaps.
#pragma once

#include "base/region.h"
#include "gfx/bitmap.h"
#include "gfx/surface.h"
#include "pm/pmtypes.h"

#include <string_view>

namespace pm::gpi {

// A presentation space on a window's surface, for WinGetPS (clip = the window's visible part)
// and WinBeginPaint (clip = the visible part of the update region). `origin` is the surface
// column of the window's left edge and the surface row just below its bottom edge; `clip` is
// in surface coordinates. `font_name_size` is the window's PP_FONTNAMESIZE, if it has one: the
// space then starts in that font instead of the system font. Every drawing through the space
// is recorded as the surface's damage. The surface must outlive the space: the window manager
// destroys its spaces before the window's surface goes.
//
// NULLHANDLE when there is no current Gpi or the handle table is full.
HPS create_window_ps(gfx::Surface& surface, Point origin, Region clip,
                     std::string_view font_name_size = {});

// A presentation space over a whole bitmap (window row 0 is the bitmap's bottom row), for
// drawing without a window: tests, off-screen pictures, PNG output.
HPS create_memory_ps(gfx::Bitmap& bitmap);

// Ends a space made by either call (WinReleasePS, WinEndPaint); false for a bad handle.
bool destroy_ps(HPS hps);

} // namespace pm::gpi
