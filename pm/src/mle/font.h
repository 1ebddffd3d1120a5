// The edit control's font: its PP_FONTNAMESIZE (own or inherited), MLM_SETFONT and
// MLM_QUERYFONT.
#pragma once

#include "mle/mle_state.h"

namespace pm::mle {

// Takes the font the window's PP_FONTNAMESIZE names (the system font without one) and lays the
// text out again with it.
void apply_font(MleState& s);
// Makes the font that `attrs` asks for the window's PP_FONTNAMESIZE, which reports the change
// with WM_PRESPARAMCHANGED and so applies it. False (PMERR_INVALID_PARAMETER) for a bad record.
bool set_font(MleState& s, const FATTRS* attrs);
FATTRS query_font(const MleState& s);

} // namespace pm::mle
