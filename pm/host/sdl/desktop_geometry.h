// Converts between PM desktop coordinates (logical pixels, y up) and SDL's (physical, y down).
#pragma once

#include "base/geometry.h"

#include <SDL2/SDL_rect.h>

namespace pm::sdl {

// The PM desktop is `screen` logical pixels with its origin at the lower left; the host shows it
// `scale` times larger, with its top left at `origin` in the host's pixels (the display's place
// among several displays). Only this class knows both conventions.
class DesktopGeometry {
public:
    DesktopGeometry(Size screen, int scale, Point origin = {});

    Size screen() const { return screen_; }
    int scale() const { return scale_; }

    // Where a PM desktop rectangle lies on the host, in host pixels.
    SDL_Rect host_rect(const Rect& desktop) const;
    // A host window's place as a PM desktop rectangle; host pixels that do not fill a whole
    // logical pixel are dropped.
    Rect desktop_rect(const SDL_Rect& host) const;
    // A point given in host pixels relative to a host window's top left, for a window that shows
    // the PM desktop rectangle `window`. Points outside the window (a captured drag) map too.
    Point desktop_point_in(const Rect& window, int host_x, int host_y) const;
    // A point given in host pixels relative to the top left of a host window that shows the
    // whole desktop (virtual-desktop mode).
    Point desktop_point(int host_x, int host_y) const;
    // A point given in host pixels of the whole screen (an X event's root point).
    Point desktop_point_on_screen(int host_x, int host_y) const;
    // A PM desktop rectangle in logical pixels with rows from the screen's top.
    Rect rows_from_top(const Rect& desktop) const;

private:
    int floor_div(int value) const;

    Size screen_;
    int scale_;
    Point origin_;
};

} // namespace pm::sdl
