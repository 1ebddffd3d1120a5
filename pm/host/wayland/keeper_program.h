// The Wayland clipboard's keeper, corvane-wayland-clipboard-keeper.
#pragma once

#include "cliptext/keeper_launch.h"

namespace pm::wl {

// Started with the compositor's display name ("" for $WAYLAND_DISPLAY) and the text on stdin.
extern const cliptext::KeeperProgram kWaylandKeeper;

} // namespace pm::wl
