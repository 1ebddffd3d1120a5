// The SDL host's wait on SDL's x11 driver: one poll of the X connection, the wakes and pm's fds.
#pragma once

#include "event_wait.h"

#include "cliptext/unique_fd.h"

#include <X11/Xlib.h>
#include <poll.h>

#include <vector>

namespace pm::sdl {

// Everything that may wake pm's thread is a descriptor, so one poll() sleeps on all of them: a
// wake from another thread costs a write to an eventfd instead of a message through the X
// server, and a descriptor pm watches needs no thread of its own.
class XConnectionWait final : public EventWait {
public:
    // Null when no eventfd can be made.
    static std::unique_ptr<XConnectionWait> create(Display* display);

    void wake() override;
    void watch(int fd) override;
    WaitEnd sleep(int timeout_ms) override;

private:
    XConnectionWait(Display* display, cliptext::UniqueFd wake_fd);

    Display* display_;           // SDL's connection; SDL reads its events (SDL_PumpEvents)
    cliptext::UniqueFd wake_fd_; // an eventfd that wake() writes and sleep() drains
    // What poll() watches: the X connection, the eventfd, then the descriptors pm watches.
    std::vector<pollfd> polled_;
};

} // namespace pm::sdl
