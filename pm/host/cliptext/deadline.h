// The clock the clipboard agent measures its timeouts with, and a helper to combine deadlines.
#pragma once

#include <chrono>
#include <climits>
#include <optional>

namespace pm::cliptext {

using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;
using Millis = std::chrono::milliseconds;

// The earlier of two optional deadlines; nullopt only when neither is set.
inline std::optional<TimePoint> earliest(std::optional<TimePoint> a, std::optional<TimePoint> b) {
    if (!a) {
        return b;
    }
    if (!b) {
        return a;
    }
    return *a < *b ? a : b;
}

// The timeout for poll() until deadline (-1: none). Rounded up, so that a deadline 0.3 ms away
// does not become a busy loop of zero timeouts.
inline int poll_timeout(std::optional<TimePoint> deadline, TimePoint now) {
    if (!deadline) {
        return -1;
    }
    if (*deadline <= now) {
        return 0;
    }
    const auto ms = std::chrono::ceil<Millis>(*deadline - now).count();
    return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

} // namespace pm::cliptext
