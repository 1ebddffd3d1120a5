// The Replace dialog: one occurrence at a time, or all of them from the cursor or the top.
#include "search/finddlg.h"
#include "search/search_state.h"

#include "search/search_text.h"
#include "shell/TOVRAK.h"
#include "statusline/STATBAR.h"

#include <cstring>

// The last search step of this dialog found a match, which the view then selected. Outlives
// the dialog; only the search step writes it.
static BOOL bFound = 0;

static BOOL IsChecked(HWND hwndDlg, ULONG id) {
    return SHORT1FROMMR(WinSendDlgItemMsg(hwndDlg, id, BM_QUERYCHECK, 0, 0)) != 0;
}

static void TakeOverTexts(HWND hwndDlg) {
    QuerySearchField(hwndDlg, IDC_FINDTEXT, SearchString);
    SearchStruc.pchFind = SearchString;
    SearchStruc.cchFind = static_cast<SHORT>(std::strlen(SearchString));
    QuerySearchField(hwndDlg, IDC_REPLACETEXT, ReplaceString);
    SearchStruc.pchReplace = ReplaceString;
    SearchStruc.cchReplace = static_cast<SHORT>(std::strlen(ReplaceString));
}

static void SearchStep(HWND hwndDlg) {
    if (IsChecked(hwndDlg, IDC_GLOBAL) && !bFound)
        iptStart = 0;
    bCaseSens = IsChecked(hwndDlg, IDC_CASESENSITIVE) ? 1 : 0;
    bFound = FindStringInMLE();
    iptStart = -1;
}

static void ReplaceOne(HWND hwndDlg) {
    if (bFound)
        WinSendMsg(hwndViewMLE, MLM_INSERT, MPFROMP(ReplaceString), 0);
    SearchStep(hwndDlg);
}

// An empty target changes nothing (an empty pattern would match everywhere), but the cursor
// still goes back to its offset, with nothing selected, and the status text is shown, as when
// nothing matched.
static void ReplaceAll(HWND hwndDlg) {
    ULONG lSearchMode = MLFSEARCH_SELECTMATCH | MLFSEARCH_CHANGEALL;
    if (IsChecked(hwndDlg, IDC_CASESENSITIVE))
        lSearchMode |= MLFSEARCH_CASESENSITIVE;
    SearchStruc.iptStart = IsChecked(hwndDlg, IDC_GLOBAL) ? 0 : -1;
    LONG lPosition = QueryPosition();
    if (SearchString[0])
        WinSendMsg(hwndViewMLE, MLM_SEARCH, MPFROMLONG(lSearchMode), MPFROMP(&SearchStruc));
    WinPostMsg(hwndViewMLE, MLM_SETSEL, MPFROMLONG(lPosition), MPFROMLONG(lPosition));
    DrawMessageText(" All occurences from cursor replaced");
}

static MRESULT ReplaceCommand(HWND hwndDlg, MPARAM mp1) {
    TakeOverTexts(hwndDlg);
    switch (SHORT1FROMMP(mp1)) {
    case IDC_NEXT: SearchStep(hwndDlg); return MRFROMLONG(FALSE);
    case IDC_REPLACE: ReplaceOne(hwndDlg); return MRFROMLONG(FALSE);
    case IDC_ALL: ReplaceAll(hwndDlg); return MRFROMLONG(FALSE);
    }
    // Cancel, and what default processing would only end (Esc), destroy the dialog: nothing
    // would show it again. Its WM_DESTROY forgets its handle.
    WinDestroyWindow(hwndDlg);
    return 0;
}

static void InitReplaceDlg(HWND hwndDlg) {
    TakeSelectionAsSearchString();
    WinSendDlgItemMsg(hwndDlg, IDC_FINDTEXT, EM_SETTEXTLIMIT, MPFROMSHORT(128), 0);
    WinSendDlgItemMsg(hwndDlg, IDC_REPLACETEXT, EM_SETTEXTLIMIT, MPFROMSHORT(128), 0);
    WinSetDlgItemText(hwndDlg, IDC_FINDTEXT, SearchString);
    WinSetDlgItemText(hwndDlg, IDC_REPLACETEXT, ReplaceString);
    WinSendDlgItemMsg(hwndDlg, IDC_FINDTEXT, EM_SETSEL, MPFROM2SHORT(0, 128), 0);
    WinSendDlgItemMsg(hwndDlg, IDC_CASESENSITIVE, BM_SETCHECK, MPFROMSHORT(bCaseSens), 0);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwndDlg, IDC_FINDTEXT));
}

MRESULT EXPENTRY ReplaceDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG: InitReplaceDlg(hwndDlg); return MRFROMLONG(TRUE);
    case WM_COMMAND: return ReplaceCommand(hwndDlg, mp1);
    case WM_CLOSE: WinDestroyWindow(hwndDlg); return 0;
    case WM_DESTROY: hwndReplDlg = NULLHANDLE; break;
    }
    return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
}
