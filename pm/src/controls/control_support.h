// Small pieces every control of pm uses: its owner's notifications, its colours from the
// presentation parameters, its text and mnemonic.
#pragma once

#include "pm/pmtypes.h"
#include "pm/pmwin.h"

#include <string>
#include <string_view>
#include <vector>

namespace pm::controls {

// Sends the owner WM_CONTROL with mp1 = MPFROM2SHORT(hwnd's id, code), mp2 = hwnd; nothing
// when hwnd has no owner.
MRESULT notify_owner(HWND hwnd, USHORT code);
// Sends the owner WM_CONTROL with mp1 = MPFROM2SHORT(hwnd's id, code) and the given mp2.
MRESULT notify_owner(HWND hwnd, USHORT code, MPARAM mp2);

// The RGB value of colour attribute `pp` (PP_FOREGROUNDCOLOR...) set on hwnd or inherited by
// it, else `fallback`.
LONG pres_rgb(HWND hwnd, ULONG pp, LONG fallback);

// The text and background colours of a control: PP_FOREGROUNDCOLOR (PP_DISABLEDFOREGROUNDCOLOR
// while disabled) and PP_BACKGROUNDCOLOR, own or inherited, else the system's.
struct ControlColors {
    LONG fore;
    LONG back;
};
ControlColors control_colors(HWND hwnd, LONG default_back);

// A press of button 1 on a control: the focus moves to it and the pointer is captured. False
// when the focus change destroyed the control (its state is gone); then nothing is captured.
bool focus_and_capture(HWND hwnd);

// The group that holds `from` among `windows` (siblings in their order): from the window with
// WS_GROUP at or before it up to the next window with WS_GROUP. Empty when `from` is not there.
std::vector<HWND> group_of(const std::vector<HWND>& windows, HWND from);

// The window's text, as WinQueryWindowText gives it.
std::string window_text(HWND hwnd);

// The window rectangle (origin 0, 0).
RECTL window_rect(HWND hwnd);

} // namespace pm::controls
