// The poll loop: libwayland's prepare-read protocol around one poll() of every descriptor.
#include "event_loop.h"

#include <sys/eventfd.h>
#include <wayland-client-core.h>

#include <cerrno>

namespace pm::wl {

LoopEnd run_event_loop(wl_display* display, LoopSink& sink, int wake_fd) {
    std::vector<pollfd> fds;
    for (;;) {
        if (wl_display_dispatch_pending(display) < 0) {
            return LoopEnd::ConnectionLost;
        }
        // The tick comes before the check, so a sink that finishes on a deadline ends the loop
        // without another poll.
        sink.on_tick(Clock::now());
        if (sink.finished()) {
            wl_display_flush(display);
            return LoopEnd::Finished;
        }
        // prepare_read refuses while events are still queued, so they are dispatched until it
        // succeeds. From then on each path must either read or cancel.
        while (wl_display_prepare_read(display) != 0) {
            if (wl_display_dispatch_pending(display) < 0) {
                return LoopEnd::ConnectionLost;
            }
        }
        short display_events = POLLIN;
        if (wl_display_flush(display) < 0) {
            if (errno != EAGAIN) {
                wl_display_cancel_read(display);
                return LoopEnd::ConnectionLost;
            }
            // The socket is full: the rest goes when the compositor has read some.
            display_events |= POLLOUT;
        }
        // Slots 0 and 1 are fixed and the sink's descriptors start at 2. With a wake_fd of -1 the
        // slot stays, as poll() skips negative descriptors.
        fds.assign({{wl_display_get_fd(display), display_events, 0}, {wake_fd, POLLIN, 0}});
        sink.add_watched(fds);
        // After EINTR every revents is still zero, so the turn goes on as if nothing were ready.
        if (::poll(fds.data(), fds.size(),
                   cliptext::poll_timeout(sink.next_deadline(), Clock::now())) < 0 &&
            errno != EINTR) {
            wl_display_cancel_read(display);
            return LoopEnd::ConnectionLost;
        }
        // POLLOUT alone brings nothing to read; the next turn's flush sends the rest.
        if (fds[0].revents & (POLLIN | POLLERR | POLLHUP)) {
            if (wl_display_read_events(display) < 0) {
                return LoopEnd::ConnectionLost;
            }
        } else {
            wl_display_cancel_read(display);
        }
        if (wl_display_dispatch_pending(display) < 0) {
            return LoopEnd::ConnectionLost;
        }
        const TimePoint now = Clock::now();
        if (wake_fd >= 0 && (fds[1].revents & POLLIN)) {
            eventfd_t ignored;
            eventfd_read(wake_fd, &ignored);
            sink.on_wake(now);
        }
        for (std::size_t i = 2; i < fds.size(); ++i) {
            // Any bit counts, not just those asked for: a closed pipe may report only POLLHUP or
            // POLLERR.
            if (fds[i].revents != 0) {
                sink.on_ready(fds[i], now);
            }
        }
    }
}

} // namespace pm::wl
