// The poll loop that the agent thread and the keeper both run: X events, a wake-up fd, deadlines.
#pragma once

#include "cliptext/deadline.h"
#include "x_connection.h"

#include <optional>

namespace pm::x11 {

// What a loop serves. All calls come from the loop's thread.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void on_x_event(const xcb_generic_event_t& event, TimePoint now) = 0;
    // The wake-up descriptor was signalled (and has been drained).
    virtual void on_wake(TimePoint now) = 0;
    // Called once per turn after the events; acts on deadlines that have passed.
    virtual void on_tick(TimePoint now) = 0;
    virtual std::optional<TimePoint> next_deadline() const = 0;
    virtual bool finished() const = 0;
};

enum class LoopEnd { Finished, ConnectionLost };

// Runs until sink.finished() or the X connection breaks. wake_fd is an eventfd, or -1 for none.
LoopEnd run_event_loop(XConnection& x, EventSink& sink, int wake_fd);

} // namespace pm::x11
