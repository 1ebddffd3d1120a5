// The Go to line dialog: the cursor to the start of a chosen line, shown fourth from the top.
#include "search/finddlg.h"
#include "search/search_state.h"

#include "shell/TOVRAK.h"

static LONG LineStart(LONG lLine) {
    return LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_CHARFROMLINE, MPFROMLONG(lLine), 0));
}

// Proposes the line of the position the cursor left last, so that OK leads back there.
static MRESULT InitGotoLineDlg(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    LONG lSpinValue =
        LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_LINEFROMCHAR, MPFROMLONG(OldPosition), 0));
    LONG lLines = LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_QUERYLINECOUNT, 0, 0));
    WinSendDlgItemMsg(hwnd, IDC_LINESPIN, SPBM_SETLIMITS, MPFROMLONG(lLines), MPFROMLONG(1));
    WinSendDlgItemMsg(hwnd, IDC_LINESPIN, SPBM_SETCURRENTVALUE, MPFROMLONG(lSpinValue + 1), 0);
    return WinDefDlgProc(hwnd, WM_INITDLG, mp1, mp2);
}

static void Jump(HWND hwnd) {
    OldPosition = QueryPosition();
    LONG lSpinValue = 0;
    WinSendDlgItemMsg(hwnd, IDC_LINESPIN, SPBM_QUERYVALUE, MPFROMP(&lSpinValue),
                      MPFROM2SHORT(0, SPBQ_DONOTUPDATE));
    LONG ipt = LineStart(lSpinValue - 1);
    WinSendMsg(hwndViewMLE, MLM_SETSEL, MPFROMLONG(ipt), MPFROMLONG(ipt));
    WinSendMsg(hwndViewMLE, MLM_SETFIRSTCHAR, MPFROMLONG(LineStart(lSpinValue - 4)), 0);
}

// The spin button's number is selected as it takes the focus, so that typing replaces it.
static void SelectSpinNumber(MPARAM mp1, MPARAM mp2) {
    if (SHORT1FROMMP(mp1) == IDC_LINESPIN && SHORT2FROMMP(mp1) == SPBN_SETFOCUS) {
        HWND hwndEntry = WinQueryWindow(HWNDFROMMP(mp2), QW_TOP);
        WinSendMsg(hwndEntry, EM_SETSEL, MPFROM2SHORT(0, 10), 0);
    }
}

MRESULT EXPENTRY GotoLineDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_INITDLG: return InitGotoLineDlg(hwnd, mp1, mp2);
    case WM_CONTROL: SelectSpinNumber(mp1, mp2); break;
    case WM_COMMAND:
        switch (SHORT1FROMMP(mp1)) {
        case IDC_OK: Jump(hwnd); break;
        case IDC_CANCEL: WinDismissDlg(hwnd, 0); break;
        }
        break;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}
