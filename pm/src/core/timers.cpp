// Timers on the host's clock: due times, and at most one WM_TIMER per timer however late.
#include "core/timers.h"

#include <algorithm>

namespace pm {

ULONG TimerTable::start(HWND hwnd, ULONG id, Millis interval, Millis now) {
    // A zero interval would be due again at once on a clock that does not move; PM's own
    // granularity is coarser than a millisecond anyway.
    interval = std::max<Millis>(interval, 1);
    if (hwnd == NULLHANDLE)
        id = next_queue_id_++;
    for (Timer& t : timers_) {
        if (t.hwnd == hwnd && t.id == id) {
            t.interval = interval;
            t.due = now + interval;
            return id;
        }
    }
    timers_.push_back({hwnd, id, interval, now + interval});
    return id;
}

bool TimerTable::stop(HWND hwnd, ULONG id) {
    return std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; }) > 0;
}

void TimerTable::stop_all_of(HWND hwnd) {
    std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd; });
}

Millis TimerTable::next_due() const {
    Millis next = kNoDeadline;
    for (const Timer& t : timers_)
        next = std::min(next, t.due);
    return next;
}

} // namespace pm
