// Starting and stopping SDL's video, with the hints the PM desktop needs.
#include "sdl_video.h"

#include "display_answer.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace pm::sdl {

namespace {

// SDL's drivers that draw into memory only: SDL falls back to them when no display answers,
// and a program on them runs on unseen. Chosen on purpose (SDL_VIDEODRIVER), they are fine.
bool shows_nothing(const char* driver) {
    for (const char* unseen : {"offscreen", "dummy", "evdev"})
        if (driver && std::strcmp(driver, unseen) == 0)
            return true;
    return false;
}

std::string tried(const char* system, const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value)
        return std::string(system) + " (" + variable + " is not set)";
    return std::string(system) + " (nothing answers at " + variable + "=" + value + ")";
}

// How long the X server that DISPLAY names has to answer: a loaded machine's server answers
// in well under a second, and a person waits about this long before giving up on a program.
constexpr std::chrono::seconds kDisplayPatience{10};

// SDL's x11 driver opens DISPLAY first unless SDL_VIDEODRIVER names another.
bool x11_comes_first() {
    const char* display = std::getenv("DISPLAY");
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    return display && *display && (!chosen || !*chosen || std::strcmp(chosen, "x11") == 0);
}

// What was tried, and what to do about it.
std::string no_display_reason() {
    return "tried " + tried("X11", "DISPLAY") + ", " + tried("Wayland", "WAYLAND_DISPLAY") +
           " and the console; run Corvane in a desktop session, or set DISPLAY to a running X "
           "server (such as DISPLAY=:0)";
}

} // namespace

std::unique_ptr<SdlVideo> SdlVideo::start(std::string& error) {
    // Ctrl+C ends the program as usual instead of becoming an SDL_QUIT nobody asked for; pm
    // decides when the last window closing ends the program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // PM activates a window by the click that also goes to it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // A desktop program, not a game: leave the compositor and the screen saver alone, and
    // present window surfaces through the video driver itself rather than through OpenGL.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (x11_comes_first() && ask_display(kDisplayPatience) == DisplayAnswer::Silent) {
        error = no_display_reason();
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if ((!chosen || !*chosen) && shows_nothing(SDL_GetCurrentVideoDriver())) {
        SDL_Quit();
        error = no_display_reason();
        return nullptr;
    }
    std::unique_ptr<SdlVideo> video(new SdlVideo);
    video->wake_window_ =
        HostWindow::create("", {0, 0, 1, 1}, SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR, 1);
    if (!video->wake_window_) {
        error = std::string("cannot create a window: ") + SDL_GetError();
        return nullptr;
    }
    video->wait_ = EventWait::for_driver(video->wake_window_->sdl());
    return video;
}

SdlVideo::~SdlVideo() {
    wait_.reset();
    wake_window_.reset();
    SDL_Quit();
}

} // namespace pm::sdl
