// One SDL window and the drawing into it: pictures blitted at the host's scale, then presented.
#pragma once

#include "picture.h"

#include <SDL2/SDL_video.h>

#include <memory>
#include <span>
#include <string>

namespace pm::sdl {

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

class HostWindow {
public:
    // `place` in host pixels; `flags` are added to SDL_WINDOW_HIDDEN. Null window on failure,
    // with SDL_GetError() saying why.
    static std::unique_ptr<HostWindow> create(const std::string& title, const SDL_Rect& place,
                                              Uint32 flags, int scale);
    // Owns the SDL window.
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    Uint32 id() const { return SDL_GetWindowID(window_.get()); }
    SDL_Window* sdl() const { return window_.get(); }
    // The window's place on the host as it stands, in host pixels.
    SDL_Rect place() const;

    void set_place(const SDL_Rect& place);
    void show(Visibility visibility);
    // Puts the window above its siblings on the X server without asking the window manager to
    // activate it, as SDL_RaiseWindow does; nothing on other video drivers.
    void restack_on_top();
    void set_title(const std::string& title);
    void set_icon(const Picture& icon);

    // Copies `source` (picture coordinates) so that its top left lands at `at` (logical pixels
    // of this window); parts outside the window are cut off.
    void draw(const Picture& picture, const Rect& source, Point at);
    void fill(const Rect& area, std::uint32_t rgb);
    // Shows what was drawn in these areas (logical pixels) on the screen.
    void present(std::span<const Rect> areas);

private:
    HostWindow(SDL_Window* window, int scale) : window_(window), scale_(scale) {}
    SDL_Rect scaled(const Rect& logical) const;

    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    int scale_;
};

} // namespace pm::sdl
