// The screen point of the X pointer events that SDL turns into mouse events.
#include "x_pointer_root.h"

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_syswm.h>

namespace pm::sdl {

XPointerRoot::XPointerRoot() {
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void XPointerRoot::note(const SDL_SysWMmsg& message) {
    root_.reset();
    if (message.subsystem != SDL_SYSWM_X11) {
        return;
    }
    const XEvent& event = message.msg.x11.event;
    switch (event.type) {
    case ButtonPress:
    case ButtonRelease: root_ = SDL_Point{event.xbutton.x_root, event.xbutton.y_root}; break;
    case MotionNotify: root_ = SDL_Point{event.xmotion.x_root, event.xmotion.y_root}; break;
    case EnterNotify:
    case LeaveNotify: root_ = SDL_Point{event.xcrossing.x_root, event.xcrossing.y_root}; break;
    default: break;
    }
}

} // namespace pm::sdl
