// How the SDL host shows the PM desktop: a host window per top-level, or one for the whole desktop.
#pragma once

#include "top_level.h"

#include <SDL2/SDL_events.h>

#include <optional>
#include <span>

namespace pm::sdl {

// The SdlHost updates its WindowTable first and then tells the backend what changed. Records
// passed in stay valid for the call only.
class DesktopBackend {
public:
    virtual ~DesktopBackend() = default;

    virtual void destroyed(const TopLevel& window) = 0;
    virtual void moved(TopLevel& window, const Rect& old_rect) = 0;
    virtual void visibility_changed(TopLevel& window) = 0;
    virtual void order_changed() = 0;
    virtual void title_changed(TopLevel& window) = 0;
    virtual void icon_changed(TopLevel& window) = 0;
    virtual void role_changed(TopLevel& window) = 0;
    virtual void state_changed(TopLevel& window) = 0;
    virtual void frame_changed(TopLevel& window) = 0;
    // `changed` are the parts of window.picture that are new (picture coordinates).
    virtual void picture_changed(TopLevel& window, std::span<const Rect> changed) = 0;

    // A point in an SDL window's pixels as a PM desktop point; nullopt for a window of no one.
    virtual std::optional<Point> desktop_point(Uint32 sdl_window, int x, int y) const = 0;
    // What an SDL window event means to pm (a close request, a move by the window manager), if
    // anything; repaints from the kept pictures on its own.
    virtual std::optional<HostEvent> window_event(const SDL_WindowEvent& event) = 0;
};

} // namespace pm::sdl
