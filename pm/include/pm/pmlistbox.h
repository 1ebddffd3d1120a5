// The list box: WC_LISTBOX, a scrolling list of texts of which one can be selected; its
// styles, messages and notifications.
#pragma once

#include "pm/pmtypes.h"

inline constexpr PCSZ WC_LISTBOX = "#7";

// --- styles ----------------------------------------------------------------------------------
// Accepted for PM's programs; the list box here keeps its size and its one selection.
inline constexpr ULONG LS_NOADJUSTPOS = 0x0004;
inline constexpr ULONG LS_HORZSCROLL = 0x0008;

// --- item indexes (SHORT) --------------------------------------------------------------------
inline constexpr SHORT LIT_END = -1;            // LM_INSERTITEM: after the last item
inline constexpr SHORT LIT_SORTASCENDING = -2;  // LM_INSERTITEM: in order, case-blind
inline constexpr SHORT LIT_SORTDESCENDING = -3; // LM_INSERTITEM: in reverse order
inline constexpr SHORT LIT_NONE = -1;           // no item
inline constexpr SHORT LIT_FIRST = -1; // LM_QUERYSELECTION / LM_SEARCHSTRING: from the start
inline constexpr SHORT LIT_ERROR = -3;
inline constexpr SHORT LIT_MEMERROR = -2;

// --- messages: indexes are SHORT in the low half of mp1 -----------------------------------
// Returns the number of items.
inline constexpr ULONG LM_QUERYITEMCOUNT = 0x0160;
// mp1 = index, LIT_END, LIT_SORTASCENDING or LIT_SORTDESCENDING; mp2 = the text (copied).
// Returns the new item's index, or LIT_ERROR (no text, an index below LIT_SORTDESCENDING, a
// full list of 32767 items). An index past the end appends.
inline constexpr ULONG LM_INSERTITEM = 0x0161;
// mp1 = the item to show at the top (as far as the list can scroll). Returns TRUE.
inline constexpr ULONG LM_SETTOPINDEX = 0x0162;
// mp1 = index. Returns the number of items left, or LIT_ERROR.
inline constexpr ULONG LM_DELETEITEM = 0x0163;
// mp1 = index, or LIT_NONE with mp2 FALSE for no selection; mp2 = TRUE selects the item (and
// scrolls it into view), FALSE deselects it. The owner hears LN_SELECT when the selection
// changes. Returns TRUE, or FALSE for a bad index.
inline constexpr ULONG LM_SELECTITEM = 0x0164;
// mp1 = LIT_FIRST, or an index to look after. Returns the selected item, or LIT_NONE.
inline constexpr ULONG LM_QUERYSELECTION = 0x0165;
// mp1 = index, mp2 = the new text. Returns TRUE, or FALSE for a bad index.
inline constexpr ULONG LM_SETITEMTEXT = 0x0166;
// mp1 = index. Returns the text's length in bytes, or LIT_ERROR.
inline constexpr ULONG LM_QUERYITEMTEXTLENGTH = 0x0167;
// mp1 = MPFROM2SHORT(index, buffer size), mp2 = the buffer: gets the text (cut where no
// character is split) and a zero. Returns the bytes copied; 0 for a bad index.
inline constexpr ULONG LM_QUERYITEMTEXT = 0x0168;
// mp1 = index, mp2 = (ULONG) a value the program keeps with the item.
inline constexpr ULONG LM_SETITEMHANDLE = 0x0169;
inline constexpr ULONG LM_QUERYITEMHANDLE = 0x016A;
// mp1 = MPFROM2SHORT(LSS_ flags, index to start after, or LIT_FIRST), mp2 = the text. Looks
// at the items after the start, round to the start again. Returns the first match or
// LIT_NONE.
inline constexpr ULONG LM_SEARCHSTRING = 0x016B;
inline constexpr USHORT LSS_SUBSTRING = 0x0001;     // the item contains the text
inline constexpr USHORT LSS_PREFIX = 0x0002;        // the item starts with the text
inline constexpr USHORT LSS_CASESENSITIVE = 0x0004; // otherwise case-blind (ASCII letters)
// Returns the index of the top item.
inline constexpr ULONG LM_QUERYTOPINDEX = 0x016D;
// Removes every item. Returns TRUE.
inline constexpr ULONG LM_DELETEALL = 0x016E;

// --- notifications: WM_CONTROL to the owner, mp1 = MPFROM2SHORT(id, code), mp2 = the list ---
inline constexpr USHORT LN_SELECT = 1; // the selection changed (keys, pointer, LM_SELECTITEM)
inline constexpr USHORT LN_SETFOCUS = 2;
inline constexpr USHORT LN_KILLFOCUS = 3;
inline constexpr USHORT LN_SCROLL = 4; // the list scrolled
inline constexpr USHORT LN_ENTER = 5;  // Enter, or a double click on an item

// Keys: Up, Down, Page Up, Page Down, Home and End select; typed characters select the next
// item that starts with what was typed within the last second (case-blind); Enter tells
// LN_ENTER. Other keys go on to the owner.
