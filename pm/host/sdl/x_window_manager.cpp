// Asks the X server's root window which window manager runs and what it supports.
#include "x_window_manager.h"

#include <SDL2/SDL_syswm.h>

#include <X11/Xatom.h>

namespace pm::sdl {

namespace {

// A running manager names its check window on the root and lists what it supports there.
bool supports(Display* display, Window root, Atom wanted) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    if (XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                           &after, &data) != Success) {
        return false;
    }
    const bool running = data && count == 1;
    XFree(data);
    if (!running) {
        return false;
    }
    data = nullptr;
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    if (XGetWindowProperty(display, root, supported, 0, 1024, False, XA_ATOM, &type, &format,
                           &count, &after, &data) != Success) {
        return false;
    }
    bool found = false;
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; data && i < count && !found; ++i) {
        found = atoms[i] == wanted;
    }
    XFree(data);
    return found;
}

} // namespace

bool window_manager_moves_windows(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    Display* display = info.info.x11.display;
    return supports(display, DefaultRootWindow(display),
                    XInternAtom(display, "_NET_WM_MOVERESIZE", False));
}

} // namespace pm::sdl
