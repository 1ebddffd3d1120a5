// Timers on the host's clock: due times, and at most one WM_TIMER per timer however late.
#pragma once

#include "host/host.h"
#include "pm/pmtypes.h"

#include <optional>
#include <vector>

namespace pm {

struct Timer {
    HWND hwnd = NULLHANDLE; // NULLHANDLE: a queue timer, WM_TIMER comes with no window
    ULONG id = 0;
    Millis interval = 0;
    Millis due = 0;
};

class TimerTable {
public:
    // Starts or restarts (same window and id) a timer; returns its id. For a queue timer
    // (hwnd NULLHANDLE) the id is chosen here, above TID_USERMAX.
    ULONG start(HWND hwnd, ULONG id, Millis interval, Millis now);
    bool stop(HWND hwnd, ULONG id);
    void stop_all_of(HWND hwnd);

    // The due timer that was due first and that `wanted` accepts, or nullopt. With `consume`
    // the timer's next due time becomes now + interval: however late the loop is, a timer
    // yields one WM_TIMER per retrieval, never a burst to catch up.
    template <class Pred>
    std::optional<Timer> take_due(Millis now, Pred wanted, bool consume);
    // When the next timer falls due, kNoDeadline when there is none.
    Millis next_due() const;

private:
    std::vector<Timer> timers_;
    ULONG next_queue_id_ = 0x8000;
};

template <class Pred>
std::optional<Timer> TimerTable::take_due(Millis now, Pred wanted, bool consume) {
    Timer* best = nullptr;
    for (Timer& t : timers_)
        if (t.due <= now && wanted(t) && (!best || t.due < best->due))
            best = &t;
    if (!best)
        return std::nullopt;
    Timer fired = *best;
    if (consume)
        best->due = now + best->interval;
    return fired;
}

} // namespace pm
