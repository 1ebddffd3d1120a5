// Drawing the edit control: border, rows of text, the selection and the cursor.
#pragma once

#include "mle/mle_state.h"

namespace pm::mle {

// WM_PAINT: draws the rows that meet the update region, and only those.
MRESULT paint(MleState& s);

} // namespace pm::mle
