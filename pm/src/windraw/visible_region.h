// Where a window may draw on its top-level window's surface: its visible part, clipped by its
// ancestors and, as their styles ask, by siblings and children.
#pragma once

#include "base/region.h"
#include "core/window.h"

namespace pm {

// The part of w that drawing may touch, in surface coordinates of w's top-level window (rows
// from the top): w's rectangle within every ancestor's, less the siblings above w or above an
// ancestor that has WS_CLIPSIBLINGS, less w's children when w has WS_CLIPCHILDREN. Empty when
// w is not showing or belongs to no top-level window.
Region visible_region(Window& w);

// A region in w's window coordinates (y up) as surface coordinates of its top-level window.
Region window_to_surface(Window& w, Region area);

// The surface column of w's left edge and the surface row just below its bottom edge, as a
// presentation space wants them.
Point surface_origin(Window& w);

} // namespace pm
