// How the SDL host sleeps until there is something to do, and how other threads wake it.
#pragma once

#include <SDL2/SDL_video.h>

#include <memory>

namespace pm::sdl {

enum class WaitEnd {
    Ready,    // SDL may have events, or another thread woke the wait: look again
    Watched,  // a watched descriptor is readable (or a signal came): pm looks at it itself
    TimedOut, // the time ran out, or there is nothing left to wait for
};

class EventWait {
public:
    // On SDL's x11 driver, a poll of SDL's X connection together with the wakes and the watched
    // descriptors; on any other, SDL's own wait, woken through SDL's event queue. `window` is a
    // window of SDL's, which tells the X connection and keeps SDL's wait in the driver.
    static std::unique_ptr<EventWait> for_driver(SDL_Window* window);
    virtual ~EventWait() = default;

    // Any thread: the wait under way returns Ready, or the next one does at once. Quick; it
    // never blocks.
    virtual void wake() = 0;
    // pm's thread: from now on a wait also ends when `fd` is readable; the descriptor is left
    // unread for its owner.
    virtual void watch(int fd) = 0;
    // pm's thread, once SDL's queue is empty (SDL_PollEvent returned 0): sleeps until SDL may
    // have new events, wake() is called or a watched descriptor is readable, or `timeout_ms`
    // have passed (-1: no limit).
    virtual WaitEnd sleep(int timeout_ms) = 0;
};

} // namespace pm::sdl
