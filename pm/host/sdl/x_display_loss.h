// Hands the loss of the X display to pm instead of letting Xlib end the process.
#pragma once

#include "host/host.h"

namespace pm::sdl {

// When SDL runs on its x11 driver: Xlib's I/O error (the server gone, the connection cut)
// calls `handler` with a line naming the display, instead of Xlib's exit(), which would run
// static destructors and SDL's teardown through the dead connection (and spin there).
// Elsewhere nothing happens. The process has one such handler: the last one given.
void watch_x_display_loss(Host::DisplayLostHandler handler);

} // namespace pm::sdl
