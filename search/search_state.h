// The search state that Find, Replace and Go to line share. Kept apart from finddlg.h: the
// client has an OldPosition of its own, for the status line.
#pragma once

#include "pm/pm.h"

// Room for 127 characters of any length in UTF-8 (at most 4 bytes each) and the terminating
// zero: the texts are limited in characters, not bytes.
inline constexpr ULONG cchSearchMax = 127;
inline constexpr ULONG cbSearchBuffer = cchSearchMax * 4 + 1;

extern CHAR SearchString[cbSearchBuffer];
extern CHAR ReplaceString[cbSearchBuffer];
// Where the next search starts: -1 at the cursor, 0 at the beginning of the text.
extern LONG iptStart;
extern BOOL bCaseSens;
extern MLE_SEARCHDATA SearchStruc;
// The cursor before the last search step that found a match (or ran with an empty search
// text), or before the last Go to line jump: what Go to line proposes.
extern LONG OldPosition;
