// Where the edit control's parts lie on its window, kept in its state: the view measures them
// when the window's size or its scroll bars change, so that the many questions each keystroke
// asks of them (rows shown, the cursor's place, what to draw again) ask the window nothing.
#pragma once

#include "pm/pmtypes.h"

namespace pm::mle {

struct ViewGeometry {
    RECTL client{}; // the window's rectangle less the border and the scroll bars: rows go here
    RECTL text{};   // the client area less the margin on the left
};

} // namespace pm::mle
