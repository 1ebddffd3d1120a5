// The spin button: WC_SPINBUTTON, an entry field with up and down arrows that steps through a
// range of numbers or a list of texts; its styles, messages and notifications.
#pragma once

#include "pm/pmtypes.h"

inline constexpr PCSZ WC_SPINBUTTON = "#32";

// --- styles ----------------------------------------------------------------------------------
inline constexpr ULONG SPBS_ALLCHARACTERS = 0x0000;
inline constexpr ULONG SPBS_NUMERICONLY = 0x0001; // only digits (and a leading '-') can be typed
inline constexpr ULONG SPBS_READONLY = 0x0002;    // the arrows spin, typing does nothing
// The text's place in the field: right (the default), left or centred.
inline constexpr ULONG SPBS_JUSTDEFAULT = 0x0000;
inline constexpr ULONG SPBS_JUSTRIGHT = 0x0004;
inline constexpr ULONG SPBS_JUSTLEFT = 0x0008;
inline constexpr ULONG SPBS_JUSTCENTER = 0x000C;
// A master has the arrows. Without it the spin button is its entry field alone.
inline constexpr ULONG SPBS_SERVANT = 0x0000;
inline constexpr ULONG SPBS_MASTER = 0x0010;

// --- messages --------------------------------------------------------------------------------
// The spin button's entry field is its topmost child (WinQueryWindow(spin, QW_TOP)), so that
// an owner can select its text with EM_SETSEL.
//
// mp1 = (LONG) upper limit, mp2 = (LONG) lower limit of a numeric spin button; the value is
// brought within them. A pair given upside down (lower above upper) is taken the right way
// round: the range between the two. Returns TRUE.
inline constexpr ULONG SPBM_SETLIMITS = 0x0207;
// mp1 = PLONG upper, mp2 = PLONG lower (either may be NULL). Returns TRUE.
inline constexpr ULONG SPBM_QUERYLIMITS = 0x0201;
// mp1 = (LONG) the new value (an index for an array), shown at once. A value outside the limits
// is brought to the nearer limit and the result is FALSE; otherwise TRUE.
inline constexpr ULONG SPBM_SETCURRENTVALUE = 0x0208;
// mp1 = PVOID buffer, mp2 = MPFROM2SHORT(buffer size, SPBQ_ mode). With size 0 the buffer is a
// LONG that gets the value (an index for an array), else it gets the field's text. The result
// is TRUE when the field's text is a valid value (within the limits, or an item of the array).
//   SPBQ_UPDATEIFVALID  a valid typed value becomes the current value; an invalid one is left
//                       in the field and the current value is returned.
//   SPBQ_ALWAYSUPDATE   the same, but an invalid text is replaced by the current value.
//   SPBQ_DONOTUPDATE    nothing changes; a typed number is returned as it is, even outside the
//                       limits (a text that is no number returns the current value).
inline constexpr ULONG SPBM_QUERYVALUE = 0x0205;
inline constexpr USHORT SPBQ_UPDATEIFVALID = 0;
inline constexpr USHORT SPBQ_ALWAYSUPDATE = 1;
inline constexpr USHORT SPBQ_DONOTUPDATE = 3;
// mp1 = (USHORT) the most characters the field takes. Returns TRUE.
inline constexpr ULONG SPBM_SETTEXTLIMIT = 0x0202;
// mp1 = (ULONG) steps up / down, wrapping round at the limits as the arrows do. Returns TRUE.
inline constexpr ULONG SPBM_SPINUP = 0x0203;
inline constexpr ULONG SPBM_SPINDOWN = 0x0204;
// mp1 = an array of mp2 texts (copied): the spin button steps through them; the value is an
// index and the text shown is the item. Returns FALSE for a null array with mp2 > 0.
inline constexpr ULONG SPBM_SETARRAY = 0x0206;

// --- notifications: WM_CONTROL to the owner, mp1 = MPFROM2SHORT(id, code), mp2 = the spin ---
inline constexpr USHORT SPBN_UPARROW = 0x020A;   // after a step up by an arrow or the Up key
inline constexpr USHORT SPBN_DOWNARROW = 0x020B; // after a step down
inline constexpr USHORT SPBN_ENDSPIN = 0x020C;   // the arrow or key went up
inline constexpr USHORT SPBN_CHANGE = 0x020D;    // the field's text changed
inline constexpr USHORT SPBN_SETFOCUS = 0x020E;  // the field got the focus
inline constexpr USHORT SPBN_KILLFOCUS = 0x020F;
