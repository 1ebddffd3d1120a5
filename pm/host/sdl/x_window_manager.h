// Whether a window manager runs on the X display that moves and sizes windows when asked.
#pragma once

#include <SDL2/SDL_video.h>

namespace pm::sdl {

// True when the display's window manager says it supports _NET_WM_MOVERESIZE, the request
// that SDL's hit testing makes of it; false on a bare X server and on other video drivers.
bool window_manager_moves_windows(SDL_Window* window);

} // namespace pm::sdl
