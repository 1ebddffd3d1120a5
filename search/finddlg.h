// Find, Replace and Go to line: the search state they share, the search step, and their dialog
// procedures.
#pragma once

#include "pm/pm.h"

// One search step from iptStart for SearchString; selects a match, or shows the "Item not
// found" box. Non-zero when found.
BOOL FindStringInMLE(void);
// The text view's cursor.
LONG QueryPosition(void);

MRESULT EXPENTRY GetSearchString(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY ReplaceDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT EXPENTRY GotoLineDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Sets the search state to its start values (a run never inherits an earlier one's).
void InitSearchState(void);
