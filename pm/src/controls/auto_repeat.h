// Auto-repeat of a held control part (scroll bar arrows and shaft, spin button arrows).
#pragma once

#include "pm/pmtypes.h"

namespace pm::controls {

// The first repeat after kRepeatDelay ms, then one every kRepeatInterval ms (PM's first and
// ongoing scroll rates).
inline constexpr ULONG kRepeatDelay = 400;
inline constexpr ULONG kRepeatInterval = 50;

} // namespace pm::controls
