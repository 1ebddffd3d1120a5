// SDL's video subsystem for the life of the host, and how the host sleeps on it.
#pragma once

#include "event_wait.h"
#include "host_window.h"

#include <memory>
#include <string>

namespace pm::sdl {

class SdlVideo {
public:
    // Null, with the reason in `error`, when no video driver starts or, unless SDL_VIDEODRIVER
    // asks for it, only one that shows nothing (SDL falls back to drawing into memory).
    static std::unique_ptr<SdlVideo> start(std::string& error);
    ~SdlVideo();
    // Owns the process's one SDL video subsystem.
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    // The host's wait on this video driver.
    EventWait& wait() { return *wait_; }

private:
    SdlVideo() = default;

    // A window that is never shown, there from the start: it tells the wait SDL's X connection,
    // and on other drivers SDL_WaitEventTimeout sleeps in the driver only while some window
    // exists to be woken through (with none it polls every millisecond).
    std::unique_ptr<HostWindow> wake_window_;
    std::unique_ptr<EventWait> wait_;
};

} // namespace pm::sdl
