// The spin button class (WC_SPINBUTTON): its state and the parts of its window procedure.
#pragma once

#include "controls/spinbutton/spin_model.h"
#include "core/control_state.h"
#include "pm/pmtypes.h"
#include "pm/pmwin.h"

namespace pm::controls {

enum class SpinArrow { None, Up, Down };

// The state of one spin button, kept in its window record.
struct SpinButtonState : ControlState {
    HWND hwnd = NULLHANDLE;
    HWND entry = NULLHANDLE;             // the entry field child that shows and takes the value
    PFNWP entry_proc = nullptr;          // the entry field's own procedure, under the spin's filter
    SpinModel model;                     // limits or array, and the current value
    SpinArrow pressed = SpinArrow::None; // the arrow button 1 holds down
    bool pointer_on_arrow = false;       // the pointer is still over the pressed arrow
};

MRESULT EXPENTRY spin_button_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The spin's timer for a held arrow; it runs no other.
inline constexpr ULONG kSpinRepeatTimer = 1;

// --- spin_proc.cpp ---------------------------------------------------------------------------
// Shows the current value in the entry field (its EN_CHANGE becomes SPBN_CHANGE).
void show_value(SpinButtonState& s);
// Takes a valid typed value as the current one, steps by `steps` with wrap-around and shows
// the result.
void step(SpinButtonState& s, long long steps);

// --- spin_input.cpp: arrows, keys and the entry field's filter --------------------------------
// The arrows' column at the right: the upper half steps up, the lower down.
RECTL arrows_rect(HWND hwnd);
MRESULT sp_on_button_down(SpinButtonState& s, MPARAM mp1);
MRESULT sp_on_mouse_move(SpinButtonState& s, MPARAM mp1, MPARAM mp2);
MRESULT sp_on_button_up(SpinButtonState& s);
MRESULT sp_on_timer(SpinButtonState& s, MPARAM mp1);
MRESULT sp_on_char(SpinButtonState& s, MPARAM mp1, MPARAM mp2);
// The entry field's replacement procedure: refuses what SPBS_NUMERICONLY does not let be typed
// (SPBS_READONLY makes the field itself read-only) and hands the rest to the entry field.
MRESULT EXPENTRY spin_entry_filter(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// --- spin_paint.cpp ---------------------------------------------------------------------------
MRESULT sp_on_paint(const SpinButtonState& s);

} // namespace pm::controls
