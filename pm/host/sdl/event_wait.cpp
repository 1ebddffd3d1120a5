// The SDL host's two waits: on SDL's x11 driver its own poll, on any other SDL's wait.
#include "event_wait.h"

#include "readable_wake.h"
#include "x_connection_wait.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <atomic>
#include <vector>

namespace pm::sdl {

namespace {

// SDL's wait, which sleeps in the video driver while a window exists; another thread wakes it
// by pushing an event, and a watched descriptor needs a thread that does so.
class SdlQueueWait final : public EventWait {
public:
    SdlQueueWait() : wake_type_(SDL_RegisterEvents(1)) {}

    void wake() override {
        // Left in SDL's queue, where the host's pump passes over it.
        SDL_Event event{};
        event.type = wake_type_;
        SDL_PushEvent(&event);
    }
    void watch(int fd) override {
        watchers_.push_back(std::make_unique<ReadableWake>(fd, [this] {
            watched_ready_ = true;
            wake();
        }));
    }
    WaitEnd sleep(int timeout_ms) override {
        // Without an event to fill in, SDL leaves the event it found in the queue.
        const int got =
            timeout_ms < 0 ? SDL_WaitEvent(nullptr) : SDL_WaitEventTimeout(nullptr, timeout_ms);
        if (watched_ready_.exchange(false)) {
            return WaitEnd::Watched;
        }
        return got ? WaitEnd::Ready : WaitEnd::TimedOut;
    }

private:
    Uint32 wake_type_;
    std::atomic<bool> watched_ready_ = false;
    // Their threads call back into this object, so they go first.
    std::vector<std::unique_ptr<ReadableWake>> watchers_;
};

Display* x_display_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return info.info.x11.display;
}

} // namespace

std::unique_ptr<EventWait> EventWait::for_driver(SDL_Window* window) {
    if (Display* display = x_display_of(window)) {
        if (std::unique_ptr<XConnectionWait> wait = XConnectionWait::create(display)) {
            return wait;
        }
    }
    return std::make_unique<SdlQueueWait>();
}

} // namespace pm::sdl
