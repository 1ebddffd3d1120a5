// The search state, the search step, the search text taken from the selection, and the Find
// dialog.
#include "search/finddlg.h"
#include "search/search_state.h"

#include "clipview/CLPMLE.h"
#include "search/search_text.h"
#include "shell/TOVRAK.h"

#include <cstring>

// Runs the Find dialog and the single search step that it shares with Replace. Opening the dialog
// loads the search text and the case flag into its controls; the Find button reads them back, and
// FindStringInMLE passes them to the text view through SearchStruc. SearchStruc points at the two
// text buffers, so the texts are rewritten in place.
CHAR SearchString[cbSearchBuffer] = "";
CHAR ReplaceString[cbSearchBuffer] = "";
LONG iptStart = -1;
BOOL bCaseSens = 0;
MLE_SEARCHDATA SearchStruc = {sizeof(MLE_SEARCHDATA), SearchString, ReplaceString, 0, 0, -1, -1, 0};
LONG OldPosition = 1;

void InitSearchState(void) {
    SearchString[0] = '\0';
    ReplaceString[0] = '\0';
    iptStart = -1;
    bCaseSens = 0;
    // Copies the -1 that iptStart was given above, so that assignment has to come first.
    SearchStruc = MLE_SEARCHDATA{.cb = sizeof(MLE_SEARCHDATA),
                                 .pchFind = SearchString,
                                 .pchReplace = ReplaceString,
                                 .cchFind = 0,
                                 .cchReplace = 0,
                                 .iptStart = iptStart,
                                 .iptStop = -1,
                                 .cchFound = 0};
    OldPosition = 1;
}

LONG QueryPosition(void) {
    return LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_QUERYSEL, MPFROMLONG(MLFQS_CURSORSEL), 0));
}

BOOL FindStringInMLE(void) {
    // Read before the search, because selecting a match moves the cursor and OldPosition is to
    // hold the place that was left.
    LONG lPosition = QueryPosition();
    // Set anew for each step, since Replace's change-all run writes its own start into the same
    // structure.
    SearchStruc.iptStart = iptStart;
    SearchStruc.iptStop = -1;
    ULONG lSearchMode = MLFSEARCH_SELECTMATCH;
    if (bCaseSens)
        lSearchMode |= MLFSEARCH_CASESENSITIVE;
    BOOL bFound = LONGFROMMR(
        WinSendMsg(hwndViewMLE, MLM_SEARCH, MPFROMLONG(lSearchMode), MPFROMP(&SearchStruc)));
    if (!bFound && SearchString[0])
        WinMessageBox(HWND_DESKTOP, hwndViewMLE, SearchString, "Item not found", 0,
                      MB_OK | MB_INFORMATION | MB_MOVEABLE);
    else
        OldPosition = lPosition;
    return bFound;
}

static void InitFindDlg(HWND hwndDlg) {
    // Comes first, so that a usable selection is already in SearchString when the entry field is
    // filled from it.
    TakeSelectionAsSearchString();
    WinSendDlgItemMsg(hwndDlg, IDC_FINDTEXT, EM_SETTEXTLIMIT, MPFROMSHORT(128), 0);
    WinSetDlgItemText(hwndDlg, IDC_FINDTEXT, SearchString);
    WinSendDlgItemMsg(hwndDlg, IDC_FINDTEXT, EM_SETSEL, MPFROM2SHORT(0, 128), 0);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwndDlg, IDC_FINDTEXT));
    WinSendDlgItemMsg(hwndDlg, IDC_CASESENSITIVE, BM_SETCHECK, MPFROMSHORT(bCaseSens), 0);
}

// Only a match closes the dialog; after a miss it stays open for another try.
static MRESULT FindFromDlg(HWND hwndDlg) {
    if (SHORT1FROMMR(WinSendDlgItemMsg(hwndDlg, IDC_GLOBAL, BM_QUERYCHECK, 0, 0)))
        iptStart = 0;
    bCaseSens =
        SHORT1FROMMR(WinSendDlgItemMsg(hwndDlg, IDC_CASESENSITIVE, BM_QUERYCHECK, 0, 0)) ? 1 : 0;
    QuerySearchField(hwndDlg, IDC_FINDTEXT, SearchString);
    if (!FindStringInMLE())
        return MRFROMLONG(FALSE);
    // Back to the cursor, so that a Global search does not make the next one start at the top
    // again.
    iptStart = -1;
    WinDestroyWindow(hwndDlg);
    return MRFROMLONG(TRUE);
}

// Cancel, and what default processing would only end (Esc, the close request), destroy the
// dialog: nothing would show it again, and the next Find makes a new one. Its WM_DESTROY
// forgets its handle.
static MRESULT EndFindDlg(HWND hwndDlg) {
    WinDestroyWindow(hwndDlg);
    return 0;
}

MRESULT EXPENTRY GetSearchString(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    // TRUE tells the dialog manager that the focus was set here, so it leaves it on the entry
    // field.
    case WM_INITDLG: InitFindDlg(hwndDlg); return MRFROMLONG(TRUE);
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case IDC_NEXT: return FindFromDlg(hwndDlg);
        default: return EndFindDlg(hwndDlg);
        }
    case WM_CLOSE: return EndFindDlg(hwndDlg);
    // Breaks instead of returning, so that default processing still gets the message.
    case WM_DESTROY: hwndFindDlg = NULLHANDLE; break;
    }
    return WinDefDlgProc(hwndDlg, msg, mp1, mp2);
}
