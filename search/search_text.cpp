// The entry fields' texts as search texts: read whole characters, at most 127 of them.
#include "search/search_text.h"

#include "clipview/CLPMLE.h"
#include "search/finddlg.h"
#include "search/search_state.h"
#include "shell/TOVRAK.h"

void QuerySearchField(HWND hwndDlg, ULONG id, PSZ pszText) {
    WinQueryDlgItemText(hwndDlg, id, cbSearchBuffer, pszText);
    // A character starts at every byte that is not a UTF-8 continuation byte (10xxxxxx).
    ULONG cch = 0;
    for (PSZ p = pszText; *p; p++) {
        if ((static_cast<UCHAR>(*p) & 0xC0) != 0x80 && ++cch > cchSearchMax) {
            *p = '\0';
            break;
        }
    }
}

void TakeSelectionAsSearchString(void) {
    LONG lLowsel, lHisel;
    LONG lSel = GetSelIPT(lLowsel, lHisel);
    if (lSel <= 1 || lSel >= 128)
        return;
    // The text as the view hands it out: a line end takes two bytes.
    LONG cb = LONGFROMMR(
        WinSendMsg(hwndViewMLE, MLM_QUERYFORMATTEXTLENGTH, MPFROMLONG(lLowsel), MPFROMLONG(lSel)));
    if (cb + 1 > static_cast<LONG>(sizeof SearchString))
        return;
    WinSendMsg(hwndViewMLE, MLM_QUERYSELTEXT, MPFROMP(SearchString), 0);
}
