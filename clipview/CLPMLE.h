// The text view as clipboard viewer pane: its replacement window procedure.
#pragma once

#include "pm/pm.h"

// Replacement procedure of the text view (window word 0 holds the control's own procedure).
// Merges every clipboard change by lClipMode, hands the automatic update to the client,
// tracks the slider while it is dragged, follows the font into fd, and hands context-menu
// requests to the client.
MRESULT EXPENTRY NewViewProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
