// The edit control's keyboard: WM_CHAR.
#pragma once

#include "mle/mle_state.h"

namespace pm::mle {

// CUA editing keys and typed characters. Keys the control leaves alone (Ctrl+Insert,
// Shift+Insert and Shift+Delete among them, so that the owner's accelerators carry out cut,
// copy and paste) go on to the owner through WinDefWindowProc. TRUE when handled.
MRESULT on_char(MleState& s, MPARAM mp1, MPARAM mp2);

} // namespace pm::mle
