// The pre-dispatch point: what sees each input message before the window it is for.
#pragma once

#include "pm/pmtypes.h"

#include <functional>

namespace pm {

enum class FilterOutcome {
    Pass,     // the message (possibly rewritten in place) goes on to the next filter
    Consumed, // the message is dropped; the loop retrieves the next one
};

// Sees an input message as WinGetMsg / WinPeekMsg(PM_REMOVE) is about to return it; may
// rewrite it (an accelerator key becomes WM_COMMAND) or consume it (the help manager's F1).
using InputFilter = std::function<FilterOutcome(QMSG&)>;

} // namespace pm
