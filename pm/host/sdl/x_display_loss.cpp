// Hands the loss of the X display to pm instead of letting Xlib end the process.
#include "x_display_loss.h"

#include <SDL2/SDL.h>
#include <X11/Xlib.h>

#include <cstring>
#include <unistd.h>

namespace pm::sdl {

namespace {

Host::DisplayLostHandler g_handler = nullptr;

// Xlib's I/O error handler must not return: Xlib would exit() after it.
int on_io_error(Display* display) {
    const char* name = display ? DisplayString(display) : nullptr;
    g_handler(std::string("lost the connection to the X display ") + (name ? name : "") +
              " (the X server is gone)");
    _exit(1); // not reached: the handler does not return
}

} // namespace

void watch_x_display_loss(Host::DisplayLostHandler handler) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!handler || !driver || std::strcmp(driver, "x11") != 0)
        return;
    g_handler = handler;
    XSetIOErrorHandler(&on_io_error);
}

} // namespace pm::sdl
