// One SDL window and the drawing into it: pictures blitted at the host's scale, then presented.
#pragma once

#include "picture.h"

#include <SDL2/SDL_video.h>

#include <memory>
#include <optional>
#include <span>
#include <string>

namespace pm::sdl {

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

// The parts of a window by which the window manager moves and sizes it, in host pixels from
// the window's top left.
struct HitAreas {
    SDL_Rect title{}; // dragging here moves the window; empty: nowhere
    int border = 0;   // dragging this close to an edge sizes the window; 0: nowhere
    int corner = 0;   // this close to a second edge, a drag sizes both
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
    // Hands drags of these areas to the window manager, when one runs that moves windows;
    // elsewhere, and on a bare X server, the presses go to the program as ever.
    void set_hit_areas(const HitAreas& areas);
    // The point (host pixels) of the press that the hit test last handed to the window manager,
    // once SDL has said that it did so (SDL_WINDOWEVENT_HIT_TEST). A press on the title bar that
    // follows a handed-over one there within the double-click time and distance is left to the
    // program, which sees the pair as a double click; the press after that is handed over again.
    std::optional<SDL_Point> take_handed_press();
    // Whether the window manager may size the window, and within which sizes (host pixels).
    // SDL moves, sizes and raises the window anew with each change of these, which would undo
    // a window manager's maximising: only a change is passed on.
    void set_size_limits(bool sizable, Size min, Size max);

    // Copies `source` (picture coordinates) so that its top left lands at `at` (logical pixels
    // of this window); parts outside the window are cut off.
    void draw(const Picture& picture, const Rect& source, Point at);
    void fill(const Rect& area, std::uint32_t rgb);
    // Shows what was drawn in these areas (logical pixels) on the screen.
    void present(std::span<const Rect> areas);

private:
    HostWindow(SDL_Window* window, int scale) : window_(window), scale_(scale) {}
    SDL_Rect scaled(const Rect& logical) const;
    static SDL_HitTestResult hit_test(SDL_Window* window, const SDL_Point* at, void* self);

    // Whether a press here now is the second of a double click on the title bar.
    bool follows_title_press(const SDL_Point& at) const;

    HitAreas hit_areas_;
    struct HandedPress {
        SDL_Point at;
        bool title;
    };
    std::optional<HandedPress> handed_; // given to the window manager, until SDL reports it
    struct TitlePress {
        SDL_Point at;
        Uint64 time;
    };
    std::optional<TitlePress> title_press_; // the last one the window manager took
    struct SizeLimits {
        bool sizable = false;
        Size min, max;
        friend bool operator==(const SizeLimits&, const SizeLimits&) = default;
    };
    SizeLimits limits_;

    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    int scale_;
};

} // namespace pm::sdl
