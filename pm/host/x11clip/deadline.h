// The clock the clipboard agent measures its timeouts with, and a helper to combine deadlines.
#pragma once

#include <chrono>
#include <optional>

namespace pm::x11 {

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

} // namespace pm::x11
