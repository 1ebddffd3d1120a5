// The edit control's mouse and timers: click, drag selection with auto-scroll, double-click,
// Shift+click, the wheel, and the blinking cursor.
#pragma once

#include "mle/mle_state.h"

namespace pm::mle {

// Timer ids on the control's own window (the user range, as a control is a user of the API).
inline constexpr ULONG kBlinkTimer = 1;
inline constexpr ULONG kDragScrollTimer = 2;
// Half a blink period, and how often a drag beyond the text scrolls a row.
inline constexpr ULONG kBlinkMillis = 500;
inline constexpr ULONG kDragScrollMillis = 50;
// Rows per notch of the wheel.
inline constexpr int kWheelRows = 3;

MRESULT on_button1_down(MleState& s, MPARAM mp1, MPARAM mp2);
MRESULT on_button1_dblclk(MleState& s, MPARAM mp1);
MRESULT on_mouse_move(MleState& s, MPARAM mp1);
MRESULT on_button1_up(MleState& s);
MRESULT on_wheel(MleState& s, MPARAM mp2);
MRESULT on_timer(MleState& s, MPARAM mp1);
// WM_SETFOCUS: the cursor blinks only while the control has the focus; the owner hears of it
// with MLN_SETFOCUS and MLN_KILLFOCUS.
MRESULT on_focus(MleState& s, MPARAM mp2);

} // namespace pm::mle
