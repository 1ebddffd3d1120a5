// The static control class (WC_STATIC): its state, window procedure and painting.
#pragma once

#include "core/control_state.h"
#include "pm/pmtypes.h"
#include "pm/pmwin.h"

#include <optional>
#include <string_view>

namespace pm::controls {

// The state of one static control, kept in its window record.
struct StaticState : ControlState {
    ULONG style = 0; // the window's class bits: the SS_ kind and the DT_ flags
};

MRESULT EXPENTRY static_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The resource id a static's text names for SS_BITMAP and SS_ICON: the byte 0xFF and the
// 16-bit id low byte first, or "#" and the id in decimal; nullopt for any other text.
std::optional<ULONG> resource_reference(std::string_view text);

// Draws the whole static in the update space `hps`.
void paint_static(HWND hwnd, HPS hps, const StaticState& s);

} // namespace pm::controls
