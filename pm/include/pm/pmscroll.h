// The scroll bar control: WC_SCROLLBAR, its styles, messages and control data.
#pragma once

#include "pm/pmtypes.h"
#include "pm/pmwin.h"

inline constexpr PCSZ WC_SCROLLBAR = "#8";

// --- styles ----------------------------------------------------------------------------------
inline constexpr ULONG SBS_HORZ = 0x0000;
inline constexpr ULONG SBS_VERT = 0x0001;
// Accepted for PM's programs and implied here: the slider always follows the pointer while it
// is dragged, and SBM_SETTHUMBSIZE always sets its length.
inline constexpr ULONG SBS_THUMBSIZE = 0x0002;
inline constexpr ULONG SBS_AUTOTRACK = 0x0004;

// --- messages --------------------------------------------------------------------------------
// mp1 = MPFROMSHORT(position), mp2 = MPFROM2SHORT(first, last): the range and the slider's
// position in it (clamped). A range with last <= first disables the bar.
inline constexpr ULONG SBM_SETSCROLLBAR = 0x01A0;
// mp1 = MPFROMSHORT(position), clamped to the range.
inline constexpr ULONG SBM_SETPOS = 0x01A1;
// Returns the slider's position.
inline constexpr ULONG SBM_QUERYPOS = 0x01A2;
// Returns MRFROM2SHORT(first, last).
inline constexpr ULONG SBM_QUERYRANGE = 0x01A3;
// mp1 = MPFROM2SHORT(visible, total): the slider takes visible / total of the shaft.
inline constexpr ULONG SBM_SETTHUMBSIZE = 0x01A6;

// The bar tells its owner of the user's actions with WM_VSCROLL (SBS_VERT) or WM_HSCROLL:
// mp1 = MPFROMSHORT(the bar's id), mp2 = MPFROM2SHORT(slider position, SB_ command). An arrow
// sends SB_LINEUP / SB_LINEDOWN (again every while it is held), the shaft SB_PAGEUP /
// SB_PAGEDOWN, the slider SB_SLIDERTRACK on each move while dragged and SB_SLIDERPOSITION where
// it is let go; SB_ENDSCROLL follows every action when the button goes up. The bar moves its
// slider itself only for SB_SLIDERPOSITION; after line and page commands the owner sets the new
// position with SBM_SETPOS.

// Control data of WinCreateWindow(WC_SCROLLBAR): the range, the position and the slider's
// size as SBM_SETTHUMBSIZE takes it (sHilite is PM's and ignored).
struct SBCDATA {
    USHORT cb;
    USHORT sHilite;
    SHORT posFirst;
    SHORT posLast;
    SHORT posThumb;
    SHORT cVisible;
    SHORT cTotal;
};
using PSBCDATA = SBCDATA*;
