// The texts the search dialogs exchange with the view and their entry fields.
#pragma once

#include "pm/pm.h"

// A selection of 2 to 127 positions whose text fits becomes the search text; otherwise the
// previous search text stays.
void TakeSelectionAsSearchString(void);
// The entry field `id` of `hwndDlg` into `pszText` (cbSearchBuffer bytes): its first 127
// characters, never part of one.
void QuerySearchField(HWND hwndDlg, ULONG id, PSZ pszText);
