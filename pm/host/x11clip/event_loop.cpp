// The poll loop shared by the agent thread and the keeper.
#include "event_loop.h"

#include <poll.h>
#include <sys/eventfd.h>

#include <cerrno>

namespace pm::x11 {

namespace {

void drain_eventfd(int fd) {
    eventfd_t ignored;
    eventfd_read(fd, &ignored);
}

} // namespace

LoopEnd run_event_loop(XConnection& x, EventSink& sink, int wake_fd) {
    for (;;) {
        while (EventPtr event = x.next_event()) {
            sink.on_x_event(*event, Clock::now());
        }
        if (x.broken()) {
            return LoopEnd::ConnectionLost;
        }
        sink.on_tick(Clock::now());
        if (sink.finished()) {
            x.flush();
            return LoopEnd::Finished;
        }
        x.flush();
        // A synchronous call in a handler may have read events into memory already.
        if (x.has_queued_event()) {
            continue;
        }
        pollfd fds[2] = {{x.fd(), POLLIN, 0}, {wake_fd, POLLIN, 0}};
        const nfds_t count = wake_fd >= 0 ? 2 : 1;
        if (::poll(fds, count, cliptext::poll_timeout(sink.next_deadline(), Clock::now())) < 0 &&
            errno != EINTR) {
            return LoopEnd::ConnectionLost;
        }
        if (count == 2 && (fds[1].revents & POLLIN)) {
            drain_eventfd(wake_fd);
            sink.on_wake(Clock::now());
        }
    }
}

} // namespace pm::x11
