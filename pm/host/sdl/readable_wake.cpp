// Wakes the SDL host's wait once a file descriptor becomes readable.
#include "readable_wake.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace pm::sdl {

// A thread polls the caller's descriptor together with a stop pipe and ends once either is ready;
// the destructor writes to the pipe and joins the thread before closing both ends.
ReadableWake::ReadableWake(int fd, std::function<void()> wake) {
    if (::pipe2(stop_, O_CLOEXEC) != 0)
        return;
    thread_ = std::thread([fd, stop = stop_[0], wake = std::move(wake)] {
        pollfd watched[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
        while (::poll(watched, 2, -1) < 0 && errno == EINTR) {
        }
        // When both are ready the stop wins.
        if (watched[0].revents != 0 && watched[1].revents == 0)
            wake();
    });
}

ReadableWake::~ReadableWake() {
    if (stop_[1] < 0)
        return;
    static_cast<void>(::write(stop_[1], "x", 1));
    if (thread_.joinable())
        thread_.join();
    ::close(stop_[0]);
    ::close(stop_[1]);
}

} // namespace pm::sdl
