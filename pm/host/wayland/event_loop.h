// The poll loop that the agent thread and the keeper both run: the compositor's events, a
// wake-up fd, the pipes of transfers under way, deadlines.
#pragma once

#include "cliptext/deadline.h"

#include <poll.h>

#include <optional>
#include <vector>

struct wl_display;

namespace pm::wl {

using cliptext::Clock;
using cliptext::earliest;
using cliptext::Millis;
using cliptext::TimePoint;

// What a loop serves. All calls come from the loop's thread; the compositor's events reach the
// sink through the listeners it has set, while the loop dispatches.
class LoopSink {
public:
    virtual ~LoopSink() = default;
    // The wake-up descriptor was signalled (and has been drained).
    virtual void on_wake(TimePoint now) = 0;
    // The pipes the sink waits on, with the events it waits for.
    virtual void add_watched(std::vector<pollfd>& fds) const = 0;
    // One of them is ready. It may have been closed and its number used again meanwhile, so
    // the sink must expect nothing of it (its descriptors are non-blocking).
    virtual void on_ready(const pollfd& fd, TimePoint now) = 0;
    // Called once per turn; acts on deadlines that have passed.
    virtual void on_tick(TimePoint now) = 0;
    virtual std::optional<TimePoint> next_deadline() const = 0;
    virtual bool finished() const = 0;
};

enum class LoopEnd { Finished, ConnectionLost };

// Runs until sink.finished() or the connection breaks. wake_fd is an eventfd, or -1 for none.
LoopEnd run_event_loop(wl_display* display, LoopSink& sink, int wake_fd);

} // namespace pm::wl
