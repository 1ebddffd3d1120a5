// The SDL host's wait on SDL's x11 driver: one poll of the X connection, the wakes and pm's fds.
#include "x_connection_wait.h"

#include <sys/eventfd.h>

#include <algorithm>
#include <cerrno>

namespace pm::sdl {

namespace {

// polled_ holds the X connection first.
constexpr std::size_t kWakes = 1;
constexpr std::size_t kFirstWatched = 2;

} // namespace

std::unique_ptr<XConnectionWait> XConnectionWait::create(Display* display) {
    cliptext::UniqueFd wake_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!wake_fd.valid()) {
        return nullptr;
    }
    return std::unique_ptr<XConnectionWait>(new XConnectionWait(display, std::move(wake_fd)));
}

XConnectionWait::XConnectionWait(Display* display, cliptext::UniqueFd wake_fd)
    : display_(display),
      wake_fd_(std::move(wake_fd)), polled_{{ConnectionNumber(display), POLLIN, 0},
                                            {wake_fd_.get(), POLLIN, 0}} {}

void XConnectionWait::wake() {
    eventfd_write(wake_fd_.get(), 1);
}

void XConnectionWait::watch(int fd) {
    polled_.push_back({fd, POLLIN, 0});
}

WaitEnd XConnectionWait::sleep(int timeout_ms) {
    // Sends the requests made since SDL's last pump (their answers may be what we wait for), and
    // counts the events that have come in meanwhile: a reply that SDL waited for may have brought
    // events along, and those are held in memory (Xlib's queue, or xcb's beneath it), where
    // poll() cannot see them.
    if (XPending(display_) > 0) {
        return WaitEnd::Ready;
    }
    const int ready = ::poll(polled_.data(), polled_.size(), timeout_ms);
    if (ready < 0) {
        // A signal: its handler may have written to a watched pipe, which pm reads.
        return errno == EINTR ? WaitEnd::Watched : WaitEnd::TimedOut;
    }
    if (ready == 0) {
        return WaitEnd::TimedOut;
    }
    if (polled_[kWakes].revents != 0) {
        eventfd_t ignored;
        eventfd_read(wake_fd_.get(), &ignored);
    }
    const auto watched = polled_.begin() + kFirstWatched;
    const bool readable =
        std::any_of(watched, polled_.end(), [](const pollfd& fd) { return fd.revents != 0; });
    // A descriptor that its owner has closed is watched no more, so that no wait ends at once.
    polled_.erase(std::remove_if(watched, polled_.end(),
                                 [](const pollfd& fd) { return (fd.revents & POLLNVAL) != 0; }),
                  polled_.end());
    // Else the X connection is readable, or closed: SDL's next pump reads it, or finds the
    // server gone.
    return readable ? WaitEnd::Watched : WaitEnd::Ready;
}

} // namespace pm::sdl
