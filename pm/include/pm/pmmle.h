// The multi-line edit control: WC_MLE, its styles, messages, notifications and records.
#pragma once

#include "pm/pmfont.h"
#include "pm/pmtypes.h"
#include "pm/pmwin.h"

inline constexpr PCSZ WC_MLE = "#10";

// An insertion point: a character offset into the text, a line end counting as one.
using IPT = LONG;
using PIPT = IPT*;
using PCHAR = char*;

// --- styles ----------------------------------------------------------------------------------
inline constexpr ULONG MLS_WORDWRAP = 0x00000001;
inline constexpr ULONG MLS_BORDER = 0x00000002;
inline constexpr ULONG MLS_VSCROLL = 0x00000004;
inline constexpr ULONG MLS_HSCROLL = 0x00000008;
inline constexpr ULONG MLS_READONLY = 0x00000010;
inline constexpr ULONG MLS_IGNORETAB = 0x00000020; // Tab goes to the owner, not into the text

// --- messages --------------------------------------------------------------------------------
// Each message's parameters and result are given beside it; an IPT argument past the end of the
// text is clamped to the end, a negative one is refused unless the message gives it a meaning.

// mp1 = LONG limit in characters (negative: none). FALSE when the text is already longer.
inline constexpr ULONG MLM_SETTEXTLIMIT = 0x01B0;
// The limit, -1 for none (the default).
inline constexpr ULONG MLM_QUERYTEXTLIMIT = 0x01B1;
// mp1 = BOOL. Returns TRUE.
inline constexpr ULONG MLM_SETWRAP = 0x01B4;
inline constexpr ULONG MLM_QUERYWRAP = 0x01B5;
// mp1 = LONG pixels between tab stops (at least 1). Returns TRUE.
inline constexpr ULONG MLM_SETTABSTOP = 0x01B6;
inline constexpr ULONG MLM_QUERYTABSTOP = 0x01B7;
// mp1 = BOOL. Returns the previous setting. Read-only keeps the user from editing; the
// messages still change the text.
inline constexpr ULONG MLM_SETREADONLY = 0x01B8;
inline constexpr ULONG MLM_QUERYREADONLY = 0x01B9;
// The changed flag: set by every change of the text, cleared only by MLM_SETCHANGED.
inline constexpr ULONG MLM_QUERYCHANGED = 0x01BA;
// mp1 = BOOL. Returns the previous flag.
inline constexpr ULONG MLM_SETCHANGED = 0x01BB;
inline constexpr ULONG MLM_QUERYLINECOUNT = 0x01BC;
// mp1 = line from 0. A negative line gives line 0's start, one past the last the last line's.
inline constexpr ULONG MLM_CHARFROMLINE = 0x01BD;
// mp1 = IPT (negative: the cursor). An IPT past the end gives the last line.
inline constexpr ULONG MLM_LINEFROMCHAR = 0x01BE;
// mp1 = IPT of the line (negative: the cursor's line). Its characters without the line end.
inline constexpr ULONG MLM_QUERYLINELENGTH = 0x01BF;
inline constexpr ULONG MLM_QUERYTEXTLENGTH = 0x01C0;
// mp1 = buffer, mp2 = ULONG size: the transfer buffer of MLM_IMPORT and MLM_EXPORT.
inline constexpr ULONG MLM_SETIMPORTEXPORT = 0x01C2;
// mp1 = PIPT where (in: the place, out: behind the text), mp2 = ULONG bytes of the transfer
// buffer to take. Returns the characters inserted.
inline constexpr ULONG MLM_IMPORT = 0x01C3;
// mp1 = PIPT start, mp2 = PULONG count of bytes. Copies text from *start into the transfer
// buffer, CR LF line ends, at most *count bytes and never more than the buffer holds, never
// part of a character; *start is advanced past what was copied and *count reduced by the
// bytes copied. Returns the bytes copied. No terminating zero is written.
inline constexpr ULONG MLM_EXPORT = 0x01C4;
// mp1 = IPT start, mp2 = LONG count. Returns the characters deleted.
inline constexpr ULONG MLM_DELETE = 0x01C6;
// mp1 = IPT start, mp2 = LONG count (negative: to the end). Bytes of that range copied out.
inline constexpr ULONG MLM_QUERYFORMATTEXTLENGTH = 0x01C8;
// mp1 = zero-terminated text. Replaces the selection, leaves the cursor behind the text with
// nothing selected. Returns the characters inserted.
inline constexpr ULONG MLM_INSERT = 0x01C9;
// mp1 = IPT anchor, mp2 = IPT cursor, both clamped to the text. Returns TRUE.
inline constexpr ULONG MLM_SETSEL = 0x01CA;
// mp1 = MLFQS_ value. MLFQS_MINMAXSEL returns MRFROM2SHORT(min, max) (truncated to 16 bits).
inline constexpr ULONG MLM_QUERYSEL = 0x01CB;
// mp1 = buffer. Copies the selection in, CR LF line ends, zero-terminated; returns its bytes.
// The buffer must hold MLM_QUERYFORMATTEXTLENGTH of the selection plus one.
inline constexpr ULONG MLM_QUERYSELTEXT = 0x01CC;
// Returns TRUE when there is something to undo (redo availability in the high word).
inline constexpr ULONG MLM_QUERYUNDO = 0x01CD;
// Undoes the last step; TRUE when there was one.
inline constexpr ULONG MLM_UNDO = 0x01CE;
inline constexpr ULONG MLM_RESETUNDO = 0x01CF;
// mp1 = PFATTRS to fill. Returns TRUE.
inline constexpr ULONG MLM_QUERYFONT = 0x01D0;
// mp1 = PFATTRS. The font becomes the control's PP_FONTNAMESIZE, so WM_PRESPARAMCHANGED
// reports it. FALSE for a bad record.
inline constexpr ULONG MLM_SETFONT = 0x01D1;
// The IPT of the first character shown.
inline constexpr ULONG MLM_QUERYFIRSTCHAR = 0x01D6;
// mp1 = IPT. Scrolls so that the row holding it is the top row. Returns TRUE.
inline constexpr ULONG MLM_SETFIRSTCHAR = 0x01D7;
// Through the CF_TEXT clipboard. Each returns the characters moved.
inline constexpr ULONG MLM_CUT = 0x01D8;
inline constexpr ULONG MLM_COPY = 0x01D9;
inline constexpr ULONG MLM_PASTE = 0x01DA;
// Deletes the selection; returns the characters deleted.
inline constexpr ULONG MLM_CLEAR = 0x01DB;
// Refresh is off while MLM_DISABLEREFRESH has been sent more often than MLM_ENABLEREFRESH:
// nothing is drawn and the scroll bars stand still. Turning it on again redraws all.
inline constexpr ULONG MLM_ENABLEREFRESH = 0x01DC;
inline constexpr ULONG MLM_DISABLEREFRESH = 0x01DD;
// mp1 = MLFSEARCH_ flags, mp2 = PMLE_SEARCHDATA. TRUE when found (with MLFSEARCH_CHANGEALL:
// when anything was replaced).
inline constexpr ULONG MLM_SEARCH = 0x01DE;

// --- MLM_QUERYSEL ----------------------------------------------------------------------------
inline constexpr ULONG MLFQS_MINMAXSEL = 0;
inline constexpr ULONG MLFQS_MINSEL = 1;
inline constexpr ULONG MLFQS_MAXSEL = 2;
inline constexpr ULONG MLFQS_ANCHORSEL = 3;
inline constexpr ULONG MLFQS_CURSORSEL = 4;

// --- MLM_SEARCH ------------------------------------------------------------------------------
inline constexpr ULONG MLFSEARCH_CASESENSITIVE = 0x00000001;
inline constexpr ULONG MLFSEARCH_SELECTMATCH = 0x00000002;
inline constexpr ULONG MLFSEARCH_CHANGEALL = 0x00000004;

// pchFind and pchReplace are zero-terminated (cchFind and cchReplace are not read). iptStart
// negative: from the cursor; iptStop negative: to the end. On a match iptStart becomes its
// start and cchFound its length in characters.
struct MLE_SEARCHDATA {
    USHORT cb;
    PCHAR pchFind;
    PCHAR pchReplace;
    SHORT cchFind;
    SHORT cchReplace;
    IPT iptStart;
    IPT iptStop;
    USHORT cchFound;
};
using PMLE_SEARCHDATA = MLE_SEARCHDATA*;

// --- notifications: WM_CONTROL to the owner, mp1 = MPFROM2SHORT(id, code), mp2 below -------
// mp2 = PMLEOVERFLOW: an edit would pass the text limit and was refused.
inline constexpr USHORT MLN_OVERFLOW = 0x0001;
// mp2 = the control: the text changed.
inline constexpr USHORT MLN_CHANGE = 0x0007;
inline constexpr USHORT MLN_SETFOCUS = 0x0008;
inline constexpr USHORT MLN_KILLFOCUS = 0x0009;

inline constexpr ULONG MLFEFR_TEXT = 0x00000010;

struct MLEOVERFLOW {
    ULONG afErrInd;   // MLFEFR_TEXT
    LONG nBytesOver;  // characters past the limit the edit would have made
    LONG pixHorzOver; // 0
    LONG pixVertOver; // 0
};
using PMLEOVERFLOW = MLEOVERFLOW*;
