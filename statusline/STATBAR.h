// The status line below the text view: the layout of its four fields, their drawing, and the
// replacement procedure of the status window.
#pragma once

#include "pm/pm.h"

// The fields' text rectangles in the status window's coordinates, from the last layout; each
// field's sunken frame lies just outside its rectangle. All (0, 0, 0, 0) before the first layout.
extern RECTL rctlMessage;
extern RECTL rctlClip;
extern RECTL rctlMode;
extern RECTL rctlChanged;

// Width in pixels of `pszWord` in the presentation space's font.
LONG QueryWordPixelLength(HPS hps, PCSZ pszWord);
// Places one field of `lRectlLength` pixels at the right end of the free area `prctlStatBar`
// (which loses the field and the gap to its left) and insets it to its text rectangle. With
// `bDraw` FALSE the field is emptied and the free area stays.
void CalcStatBarValues(PRECTL prctl, PRECTL prctlStatBar, LONG lRectlLength, ULONG bDraw);
// Lays out all four fields in the status window's current size and font.
void CalcAllStatBarValues(void);

// The sunken frame around field `prctl`, drawn in `hps` (default colour table, index mode).
void DrawLines(PRECTL prctl, HPS hps);
// Erases field `prctl` to the status line's background and draws `pszText` in it, centred
// vertically and, by `ulCmd` (DT_CENTER or DT_LEFT), horizontally. Draws at once.
void DrawStatBarRectlText(PCSZ pszText, PRECTL prctl, ULONG ulCmd);
// The mode field: the merge mode, with " A-" before it in Automatic update (not in Normal mode).
void DrawModeText(void);
// The slot field: "Clp" and the current slot.
void DrawClipText(void);
// The changed field: "Changed" while the text view's changed flag is set, else blank.
void DrawChangedText(void);
// The message field: `pszMessage` when it is not empty (kept, and shown by every later call),
// else the message kept last.
void DrawMessageText(PCSZ pszMessage);

// Replacement procedure of the status window (window word 0 holds the static control's own).
MRESULT EXPENTRY NewStatbarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
