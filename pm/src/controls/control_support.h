// Small pieces every control of pm uses: its owner's notifications, its colours from the
// presentation parameters, its text and mnemonic.
#pragma once

#include "pm/pmtypes.h"
#include "pm/pmwin.h"

#include <string>
#include <string_view>

namespace pm::controls {

// Sends the owner WM_CONTROL with mp1 = MPFROM2SHORT(hwnd's id, code), mp2 = hwnd.
MRESULT notify_owner(HWND hwnd, USHORT code);
// Sends the owner WM_CONTROL with mp1 = MPFROM2SHORT(hwnd's id, code) and the given mp2.
MRESULT notify_owner(HWND hwnd, USHORT code, MPARAM mp2);

// The RGB value of colour attribute `pp` (PP_FOREGROUNDCOLOR...) set on hwnd or inherited by
// it, else `fallback`.
LONG pres_rgb(HWND hwnd, ULONG pp, LONG fallback);

// The window's text, as WinQueryWindowText gives it.
std::string window_text(HWND hwnd);

// The window rectangle (origin 0, 0).
RECTL window_rect(HWND hwnd);

// Whether `text` marks `ch` as its mnemonic: "~x" with x equal to ch ignoring ASCII case.
// "~~" is a tilde, not a mark.
bool mnemonic_matches(std::string_view text, USHORT ch);

// The character of a WM_CHAR's mp2 in lower case (ASCII letters only).
USHORT lower_ascii(USHORT ch);

} // namespace pm::controls
