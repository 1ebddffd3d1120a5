// A frame's stored placement: its state and the normal rectangle, as one versioned text record.
#pragma once

#include "pm/pmtypes.h"

#include <optional>
#include <string>
#include <string_view>

namespace pm {

enum class WindowState { Normal, Minimized, Maximized };

// The rectangle is the frame's normal (restored) one in desktop coordinates, whatever the
// state: a maximised frame's own size comes from the screen it is shown on, a minimised one's
// from the system, and both restore to this.
struct WindowPlacement {
    WindowState state = WindowState::Normal;
    LONG x = 0;
    LONG y = 0;
    LONG cx = 0;
    LONG cy = 0;

    friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

// "pm-windowpos 1 <normal|minimized|maximized> x y cx cy": readable in the profile file.
std::string encode_placement(const WindowPlacement& placement);
// nullopt for anything that is not exactly such a record: another version, a missing or extra
// field, a number out of PM's 16-bit coordinate range, a size that is not positive.
std::optional<WindowPlacement> decode_placement(std::string_view record);

} // namespace pm
