// The button control: WC_BUTTON (push buttons, check boxes, radio buttons), its styles,
// messages and notifications.
#pragma once

#include "pm/pmtypes.h"

inline constexpr PCSZ WC_BUTTON = "#3";

// --- styles ----------------------------------------------------------------------------------
// One primary style in the low bits.
inline constexpr ULONG BS_PUSHBUTTON = 0x0000;
inline constexpr ULONG BS_CHECKBOX = 0x0001;        // the owner sets the check on BN_CLICKED
inline constexpr ULONG BS_AUTOCHECKBOX = 0x0002;    // a click toggles the check
inline constexpr ULONG BS_RADIOBUTTON = 0x0003;     // the owner sets the check
inline constexpr ULONG BS_AUTORADIOBUTTON = 0x0004; // a click checks it, unchecks its group
inline constexpr ULONG BS_PRIMARYSTYLES = 0x000F;
// A push button that sends its owner WM_HELP instead of WM_COMMAND.
inline constexpr ULONG BS_HELP = 0x0100;
// The default push button: a heavier outline; Enter in a dialog presses it.
inline constexpr ULONG BS_DEFAULT = 0x0400;
// The pointer presses the button without moving the focus to it.
inline constexpr ULONG BS_NOPOINTERFOCUS = 0x0800;

// --- messages --------------------------------------------------------------------------------
// Clicks the button as the pointer or the Space key would (a disabled button too: the caller
// asked for it).
inline constexpr ULONG BM_CLICK = 0x0120;
// Radio buttons: the 0-based index of the checked button of this button's group, or -1.
inline constexpr ULONG BM_QUERYCHECKINDEX = 0x0121;
// mp1 = TRUE shows the button pressed; BM_QUERYHILITE returns whether it is.
inline constexpr ULONG BM_QUERYHILITE = 0x0122;
inline constexpr ULONG BM_SETHILITE = 0x0123;
// Check boxes and radio buttons: the check state, 0 or 1.
inline constexpr ULONG BM_QUERYCHECK = 0x0124;
// mp1 = the new check state (0 or 1; other values count as 1); returns the old one.
inline constexpr ULONG BM_SETCHECK = 0x0125;
// Push buttons: mp1 = TRUE gives the button the default look (sets BS_DEFAULT), FALSE takes
// it away. Returns TRUE.
inline constexpr ULONG BM_SETDEFAULT = 0x0126;

// --- notifications ---------------------------------------------------------------------------
// A pushed push button tells its owner with a posted WM_COMMAND: mp1 = MPFROMSHORT(id),
// mp2 = MPFROM2SHORT(CMDSRC_PUSHBUTTON, TRUE when the pointer pushed it); with BS_HELP the same
// as a posted WM_HELP. Check boxes and radio buttons send WM_CONTROL: mp1 =
// MPFROM2SHORT(id, BN_CLICKED), mp2 = the button's handle.
inline constexpr USHORT BN_CLICKED = 1;
