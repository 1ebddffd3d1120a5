// The scroll bar window class (WC_SCROLLBAR): its state and its window procedure.
#pragma once

#include "controls/auto_repeat.h"
#include "controls/scrollbar/scroll_model.h"
#include "core/control_state.h"
#include "pm/pmtypes.h"
#include "pm/pmwin.h"

namespace pm::controls {

// What the user is doing with the bar while button 1 is down.
enum class ScrollAction { None, ArrowBack, ArrowForward, PageBack, PageForward, Drag };

// The state of one scroll bar, kept in its window record.
struct ScrollBarState : ControlState {
    Orientation orientation = Orientation::Vertical; // from SBS_VERT
    ScrollModel model;                               // range, position, slider size
    ScrollAction action = ScrollAction::None;        // the press in progress
    ScrollPart pressed_part = ScrollPart::None;      // where that press began
    bool pointer_on_part = false; // the pointer is still over pressed_part (arrows show pressed)
    int grab_offset = 0;          // Drag: pointer's distance from the slider's start
    int track_position = 0;       // Drag: the position the slider is shown at
};

MRESULT EXPENTRY scroll_bar_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The bar's own timer; a scroll bar runs no other.
inline constexpr ULONG kRepeatTimer = 1;

} // namespace pm::controls
