// The entry field: WC_ENTRYFIELD, a one-line editor; its styles, messages and notifications.
#pragma once

#include "pm/pmtypes.h"

inline constexpr PCSZ WC_ENTRYFIELD = "#6";

// --- styles ----------------------------------------------------------------------------------
// Where the text stands while it fits: left, centred or right.
inline constexpr ULONG ES_LEFT = 0x0000;
inline constexpr ULONG ES_CENTER = 0x0001;
inline constexpr ULONG ES_RIGHT = 0x0002;
// The cursor blinks while the field has the focus; the selection shows only then.
//
// The text scrolls sideways to keep the cursor in view. Accepted with or without: the field
// always scrolls, so that a text longer than the field can still be typed and read.
inline constexpr ULONG ES_AUTOSCROLL = 0x0004;
// A sunken border with a margin round the text.
inline constexpr ULONG ES_MARGIN = 0x0008;
// The text can be selected and copied but not changed.
inline constexpr ULONG ES_READONLY = 0x0020;
// Each character shows as '*', and the text cannot be copied or cut.
inline constexpr ULONG ES_UNREADABLE = 0x0080;

// --- messages (character counts and positions count characters, not bytes) ------------------
// Returns TRUE when the text changed since the last EM_QUERYCHANGED, and forgets it.
inline constexpr ULONG EM_QUERYCHANGED = 0x0140;
// Returns MRFROM2SHORT(first selected character, one past the last).
inline constexpr ULONG EM_QUERYSEL = 0x0141;
// mp1 = MPFROM2SHORT(anchor, cursor), clamped to the text: selects between them (the cursor
// at the second). Returns TRUE.
inline constexpr ULONG EM_SETSEL = 0x0142;
// mp1 = MPFROMSHORT(most characters); the default is 32. A text already longer is kept and can
// only get shorter; with 0 nothing can be typed or pasted. Text set with WinSetWindowText is
// cut to the limit. Returns TRUE.
inline constexpr ULONG EM_SETTEXTLIMIT = 0x0143;
// The selection to the clipboard as CF_TEXT (cut: and removed); paste replaces the selection
// with the clipboard's first line (as much as the limit lets in); clear removes the selection.
// Return TRUE when something happened.
inline constexpr ULONG EM_CUT = 0x0144;
inline constexpr ULONG EM_COPY = 0x0145;
inline constexpr ULONG EM_CLEAR = 0x0146;
inline constexpr ULONG EM_PASTE = 0x0147;
// The index of the first character shown; EM_SETFIRSTCHAR (mp1 = MPFROMSHORT(index)) scrolls.
inline constexpr ULONG EM_QUERYFIRSTCHAR = 0x0148;
inline constexpr ULONG EM_SETFIRSTCHAR = 0x0149;
// mp1 = TRUE makes the field read-only, FALSE editable; EM_QUERYREADONLY returns the state.
inline constexpr ULONG EM_QUERYREADONLY = 0x014A;
inline constexpr ULONG EM_SETREADONLY = 0x014B;
// mp1 = TRUE types in insert mode, FALSE overwrites; returns the old mode. Insert toggles.
inline constexpr ULONG EM_SETINSERTMODE = 0x014C;
// Undoes the last change (again: redoes it), as Alt+Backspace and Ctrl+Z do. Returns TRUE
// when there was one.
inline constexpr ULONG EM_UNDO = 0x014D;

// --- notifications: WM_CONTROL to the owner, mp1 = MPFROM2SHORT(id, code), mp2 = the field ---
inline constexpr USHORT EN_SETFOCUS = 0x0001;
inline constexpr USHORT EN_KILLFOCUS = 0x0002;
inline constexpr USHORT EN_CHANGE = 0x0004;   // after every change of the text
inline constexpr USHORT EN_OVERFLOW = 0x0020; // typed or pasted text did not fit the limit

// Control data of WinCreateWindow(WC_ENTRYFIELD): the limit and the first selection.
struct ENTRYFDATA {
    USHORT cb;
    USHORT cchEditLimit;
    USHORT ichMinSel;
    USHORT ichMaxSel;
};
using PENTRYFDATA = ENTRYFDATA*;
