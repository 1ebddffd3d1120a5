// The client's commands: every item of the action bar, the pop-up menus and the accelerator
// table arrives here as WM_COMMAND, whatever its source.
#include "shell/TOVRAK.h"

#include "clipview/CLPMLE.h"
#include "search/finddlg.h"
#include "statusline/STATBAR.h"

static void SetClipMode(LONG lMode) {
    lClipMode = lMode;
    DrawModeText();
}

static void SetUpdateMode(LONG lMode) {
    lUpdateMode = lMode;
    DrawModeText();
}

static void SelectAll(void) {
    LONG n = LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_QUERYTEXTLENGTH, 0, 0));
    WinSendMsg(hwndViewMLE, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(n));
}

static void ToggleWrap(void) {
    BOOL bWrap = LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_QUERYWRAP, 0, 0)) != 0;
    WinSendMsg(hwndViewMLE, MLM_SETWRAP, MPFROMLONG(bWrap ? FALSE : TRUE), 0);
}

// A modeless dialog: made when none is open, brought to the front otherwise.
static void OpenModeless(HWND hwnd, HWND& hwndDlg, PFNWP pfnDlgProc, ULONG idDlg) {
    if (hwndDlg == NULLHANDLE)
        hwndDlg = WinLoadDlg(HWND_DESKTOP, hwnd, pfnDlgProc, NULLHANDLE, idDlg, NULL);
    else
        WinSetActiveWindow(HWND_DESKTOP, hwndDlg);
}

// The font dialog opens at the view's font; its choice goes to the view only on OK.
static void ChooseFont(HWND hwnd) {
    CHAR szCurrentFont[32];
    fd.usFamilyBufLen = sizeof szCurrentFont;
    fd.pszFamilyname = szCurrentFont;
    WinSendMsg(hwndViewMLE, MLM_QUERYFONT, MPFROMP(&fd.fAttrs), 0);
    WinFontDlg(HWND_DESKTOP, hwnd, &fd);
    if (fd.lReturn == DID_OK)
        WinSendMsg(hwndViewMLE, MLM_SETFONT, MPFROMP(&fd.fAttrs), 0);
    // The buffer is this command's own: the record must not keep pointing at it.
    fd.pszFamilyname = NULL;
}

void ClientCommand(HWND hwnd, USHORT usCommand) {
    switch (usCommand) {
    case IDM_CLIP_1:
    case IDM_CLIP_2:
    case IDM_CLIP_3:
    case IDM_CLIP_4:
    case IDM_CLIP_5:
    case IDM_CLIP_6:
    case IDM_CLIP_7:
    case IDM_CLIP_8:
    case IDM_CLIP_9: ChangeClipBrd(usCommand - 100); break;
    case IDM_CLIP_0: ChangeClipBrd(0); break;
    case IDM_SAVE_TO_CLIPBOARD: SaveToClipbrd(); break;
    case IDM_EXIT: WinSendMsg(hwnd, WM_CLOSE, 0, 0); break;
    // The menus show Undo; a command that did nothing would look broken.
    case IDM_UNDO: WinSendMsg(hwndViewMLE, MLM_UNDO, 0, 0); break;
    case IDM_CUT: WinSendMsg(hwndViewMLE, MLM_CUT, 0, 0); break;
    case IDM_COPY: WinSendMsg(hwndViewMLE, MLM_COPY, 0, 0); break;
    case IDM_PASTE: WinSendMsg(hwndViewMLE, MLM_PASTE, 0, 0); break;
    case IDM_CLEAR: WinSendMsg(hwndViewMLE, MLM_CLEAR, 0, 0); break;
    case IDM_GOTO:
        WinDlgBox(HWND_DESKTOP, hwnd, GotoLineDlgProc, NULLHANDLE, IDD_GOTOLINE, NULL);
        break;
    case IDM_FIND: OpenModeless(hwnd, hwndFindDlg, GetSearchString, IDD_FIND); break;
    case IDM_FIND_AGAIN: FindStringInMLE(); break;
    case IDM_REPLACE: OpenModeless(hwnd, hwndReplDlg, ReplaceDlgProc, IDD_REPLACE); break;
    case IDM_SELECT_ALL: SelectAll(); break;
    case IDM_MODE_NORMAL: SetClipMode(CLIPMODE_NORMAL); break;
    case IDM_MODE_PREPEND: SetClipMode(CLIPMODE_PREPEND); break;
    case IDM_MODE_INSERT: SetClipMode(CLIPMODE_INSERT); break;
    case IDM_MODE_APPEND: SetClipMode(CLIPMODE_APPEND); break;
    case IDM_UPDATE_AUTO: SetUpdateMode(UPDATEMODE_AUTO); break;
    case IDM_UPDATE_USER: SetUpdateMode(UPDATEMODE_USER); break;
    case IDM_FONT: ChooseFont(hwnd); break;
    case IDM_WRAP: ToggleWrap(); break;
    // Without a help instance hwndHelp is NULLHANDLE, and the help commands do nothing.
    case IDM_HELP_INDEX: WinSendMsg(hwndHelp, HM_HELP_INDEX, 0, 0); break;
    case IDM_HELP_GENERAL: WinSendMsg(hwndHelp, HM_EXT_HELP, 0, 0); break;
    case IDM_HELP_USING: WinSendMsg(hwndHelp, HM_DISPLAY_HELP, 0, 0); break;
    case IDM_HELP_CONTENTS: WinSendMsg(hwndHelp, HM_HELP_CONTENTS, 0, 0); break;
    // No dialog procedure: default processing runs the box, and its OK ends it.
    case IDM_ABOUT: WinDlgBox(HWND_DESKTOP, hwnd, NULL, NULLHANDLE, IDD_ABOUT, NULL); break;
    }
}
