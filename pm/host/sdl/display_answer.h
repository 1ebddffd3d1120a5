// Whether the X server that DISPLAY names answers, asked with a time limit before SDL asks.
#pragma once

#include <chrono>

namespace pm::sdl {

enum class DisplayAnswer {
    Answered, // a server took the connection and answered it
    Refused,  // nothing took it (no server, a bad name): SDL will find the same
    Silent,   // something took it and never answered within the time allowed
};

// XOpenDisplay has no time limit of its own: a listener that accepts the connection and never
// answers (a stopped server, a tunnel whose far end is gone) would hold the program in SDL's
// start for ever. The connection is tried on a thread of its own; one that never answers is
// left behind there, as the program is about to end without a display anyway.
DisplayAnswer ask_display(std::chrono::milliseconds patience);

} // namespace pm::sdl
