// SDL's video subsystem for the life of the host, with the hidden window that lets SDL sleep.
#pragma once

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

private:
    SdlVideo() = default;

    // SDL_WaitEventTimeout sleeps in the video driver only while some window exists to be woken
    // through (SDL_PushEvent from another thread sends it a message); with none it polls every
    // millisecond. This window is never shown.
    std::unique_ptr<HostWindow> wake_window_;
};

} // namespace pm::sdl
