// Where on the screen the X pointer event behind SDL's next mouse event happened.
#pragma once

#include <SDL2/SDL_rect.h>

#include <optional>

// SDL_syswm.h brings in Xlib's macros (None, Bool, Status): only the source file includes it.
struct SDL_SysWMmsg;

namespace pm::sdl {

// SDL gives a mouse event's place relative to its window as the window stood when the X server
// made the event. A window that pm moved since (a drag of the title bar) stands elsewhere by the
// time the event is read, so that place is only good with the X event's own screen point, which
// SDL hands over in the SDL_SYSWMEVENT it queues right before the events it makes of it.
class XPointerRoot {
public:
    // Asks SDL for its X events; without them (other drivers) root() stays empty.
    XPointerRoot();
    void note(const SDL_SysWMmsg& message);
    // The screen point of the last X event if it was a pointer event.
    std::optional<SDL_Point> root() const { return root_; }

private:
    std::optional<SDL_Point> root_;
};

} // namespace pm::sdl
