// The main module: start-up, the message loop, shutdown, the client window and the profile.
#include "shell/TOVRAK.h"

#include "clipview/CLPMLE.h"
#include "search/finddlg.h"
#include "statusline/STATBAR.h"

#include <cstdio>
#include <cstring>

HAB hab = NULLHANDLE;
HWND hwndFrame = NULLHANDLE;
HWND hwndClient = NULLHANDLE;
HWND hwndViewMLE = NULLHANDLE;
HWND hwndStatus = NULLHANDLE;
HWND hwndHelp = NULLHANDLE;
HWND hwndFindDlg = NULLHANDLE;
HWND hwndReplDlg = NULLHANDLE;
ATOM ulClipPriv = 0;
PVOID ulClipPoint[10] = {};
ULONG ulClipCurrent = 0;
LONG lClipMode = CLIPMODE_NORMAL;
LONG lUpdateMode = UPDATEMODE_USER;
FONTDLG fd = {};

static const CHAR szApp[] = "TOVRAK";
static const CHAR szWindowPos[] = "WINDOWPOS";
static const CHAR szFont[] = "FONT";
static const CHAR szDefaultFont[] = "8.Helv";
static CHAR szHelpTitle[] = "Corvane Clipboard Extensions";
static CHAR szHelpLibrary[] = "TOVRAK.HLP";

// What the status line last showed of the view: the cursor position (-1, no position, so that
// the first tick shows it) and the changed flag.
static LONG OldPosition = -1;
static ULONG bChanged = 0;

// A replaced window procedure is kept in window word 0, which is pointer-sized here (a
// procedure address does not fit the ULONG of WinSetWindowULong on this 64-bit host).
static void Subclass(HWND hwnd, PFNWP pfnwp) {
    PFNWP pfnwpOld = WinSubclassWindow(hwnd, pfnwp);
    WinSetWindowPtr(hwnd, QWL_USER, reinterpret_cast<PVOID>(pfnwpOld));
}

int main(int argc, char* argv[]) {
    // FCF_STANDARD without FCF_SHELLPOSITION (0xC83F): the placement below is the program's.
    ULONG flFrameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINBUTTON |
                         FCF_MAXBUTTON | FCF_TASKLIST | FCF_ICON | FCF_ACCELTABLE;
    static const CHAR szClient[] = "CLIENT";
    HELPINIT hiHelpInit;
    QMSG qmsg;

    LONG lArgs = ParseArgs(argc, argv);
    if (lArgs != ARGS_RUN)
        return static_cast<int>(lArgs);

    hab = WinInitialize(0);
    // No window system: WinInitialize has said why on stderr.
    if (hab == NULLHANDLE)
        return 1;
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, szClient, ClientWndProc, CS_SIZEREDRAW, 0);

    // The frame is made invisible: the placement shows it.
    hwndFrame =
        WinCreateStdWindow(HWND_DESKTOP, 0, &flFrameFlags, szClient, "Corvane Clipboard extension",
                           0, NULLHANDLE, ID_MAINWND, &hwndClient);

    // Help from TOVRAK.HLP; without it the program runs without help, saying nothing.
    std::memset(&hiHelpInit, 0, sizeof(HELPINIT));
    hiHelpInit.cb = sizeof(HELPINIT);
    hiHelpInit.phtHelpTable = MAKELONG(ID_HELPTABLE, 0xFFFF);
    hiHelpInit.pszHelpWindowTitle = szHelpTitle;
    hiHelpInit.fShowPanelId = CMIC_HIDE_PANEL_ID;
    hiHelpInit.pszHelpLibraryName = szHelpLibrary;
    hwndHelp = WinCreateHelpInstance(hab, &hiHelpInit);
    if (hwndHelp != NULLHANDLE && hiHelpInit.ulReturnCode != 0) {
        WinDestroyHelpInstance(hwndHelp);
        hwndHelp = NULLHANDLE;
    } else {
        WinAssociateHelpInstance(hwndHelp, hwndFrame);
    }

    // The status line is laid out by the frame from its first sizing on, so it and the frame's
    // procedure are in place before the placement.
    hwndStatus = WinCreateWindow(hwndFrame, WC_STATIC, "", SS_TEXT | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                                 hwndFrame, HWND_TOP, ID_STATUSBAR, NULL, NULL);
    Subclass(hwndStatus, NewStatbarProc);
    Subclass(hwndFrame, NewFrameProc);

    // A stored placement is applied and shown by the restore itself.
    if (!WinRestoreWindowPos(szApp, szWindowPos, hwndFrame))
        WinSetWindowPos(hwndFrame, NULLHANDLE, 10, 10, 640, 480,
                        SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    WinSetWindowPos(hwndFrame, NULLHANDLE, 0, 0, 0, 0, SWP_ACTIVATE);

    TOVRAKInit();

    while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0))
        WinDispatchMsg(hab, &qmsg);

    if (hwndHelp != NULLHANDLE) {
        WinAssociateHelpInstance(NULLHANDLE, hwndFrame);
        WinDestroyHelpInstance(hwndHelp);
        hwndHelp = NULLHANDLE;
    }
    WinDestroyWindow(hwndFrame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}

// The largest point size that the view's fonts are made in, as their metrics give it.
static LONG MaxPointSize(void) {
    FONTMETRICS fm;
    std::memset(&fm, 0, sizeof fm);
    HPS hps = WinGetPS(hwndViewMLE);
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);
    return fm.sMaximumPointSize / 10;
}

// A stored font that the view shows as it stands: a whole number of points from 1 to the
// largest size there is, a dot and a face name. Anything else would show a dot or a giant and
// be saved back that way at every end, so it gives way to the default.
static BOOL FontSettingUsable(PCSZ pszFont) {
    const LONG lMax = MaxPointSize();
    LONG lPoints = 0;
    PCSZ p = pszFont;
    for (; *p >= '0' && *p <= '9'; p++)
        if (lPoints <= lMax)
            lPoints = lPoints * 10 + (*p - '0');
    return p != pszFont && lPoints >= 1 && lPoints <= lMax && p[0] == '.' && p[1] > ' ' &&
           p[1] != '.';
}

void TOVRAKInit(void) {
    CHAR achFont[128];

    // Every run starts in Normal mode with User update, with no dialog open; set here too, so
    // that a run never inherits the state of an earlier one in the same process.
    lClipMode = CLIPMODE_NORMAL;
    lUpdateMode = UPDATEMODE_USER;
    hwndFindDlg = NULLHANDLE;
    hwndReplDlg = NULLHANDLE;
    OldPosition = -1;
    bChanged = 0;
    InitSearchState();

    std::memset(&fd, 0, sizeof fd);
    fd.cbSize = sizeof fd;
    fd.fAttrs.usRecordLength = sizeof fd.fAttrs;
    fd.fAttrs.fsFontUse = FATTR_FONTUSE_NOMIX;
    fd.fl = FNTS_HELPBUTTON | FNTS_INITFROMFATTRS;
    fd.clrFore = CLR_BLACK;
    fd.clrBack = CLR_WHITE;

    // The view's procedure takes the point size into fd as the font changes.
    PrfQueryProfileString(HINI_USERPROFILE, szApp, szFont, szDefaultFont, achFont, sizeof achFont);
    if (!FontSettingUsable(achFont))
        std::strcpy(achFont, szDefaultFont);
    WinSetPresParam(hwndViewMLE, PP_FONTNAMESIZE, std::strlen(achFont) + 1, achFont);

    ulClipPriv = WinAddAtom(WinQuerySystemAtomTable(), "PRIVATE");

    for (PVOID& pSlot : ulClipPoint)
        pSlot = NULL;
    ulClipCurrent = 0;

    DrawModeText();
    DrawClipText();

    WinStartTimer(hab, hwndClient, ID_TIMER, 300);
    // Posted, not sent: the view takes in the clipboard's text once the message loop runs.
    WinPostMsg(hwndViewMLE, WM_DRAWCLIPBOARD, 0, 0);
}

void TOVRAKCleanup(void) {
    for (PVOID& pSlot : ulClipPoint) {
        if (pSlot) {
            DosFreeMem(pSlot);
            pSlot = NULL;
        }
    }
    WinDeleteAtom(WinQuerySystemAtomTable(), ulClipPriv);
}

// The text view: made here, while the client is being created, so that hwndClient is not yet
// known and the client is `hwnd`.
static void CreateView(HWND hwnd) {
    hwndViewMLE =
        WinCreateWindow(hwnd, WC_MLE, NULL, WS_VISIBLE | MLS_BORDER | MLS_VSCROLL | MLS_HSCROLL, 0,
                        0, 0, 0, hwnd, HWND_TOP, ID_VIEWMLE, NULL, NULL);
    WinSetClipbrdViewer(hab, hwndViewMLE);
    Subclass(hwndViewMLE, NewViewProc);
    WinSetFocus(HWND_DESKTOP, hwndViewMLE);
}

// The view covers the whole client; the size in WM_SIZE's mp2 is not used.
static void FitView(HWND hwnd) {
    SWP swpclient;
    WinQueryWindowPos(hwnd, &swpclient);
    WinSetWindowPos(hwndViewMLE, HWND_TOP, 0, 0, swpclient.cx, swpclient.cy,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW);
}

// The frame's placement, then the view's font: the whole points of fd's size, the view's face
// name and its outline, strike-out and underscore attributes.
static void SaveSettings(void) {
    // The attribute words in the order the setting stores them; bold and italic are not kept.
    static const struct {
        USHORT fsSelection;
        PCSZ pszWord;
    } aAttrWords[] = {
        {FATTR_SEL_OUTLINE, ".Outline"},
        {FATTR_SEL_STRIKEOUT, ".Strikeout"},
        {FATTR_SEL_UNDERSCORE, ".Underscore"},
    };
    CHAR PPString[128];
    FATTRS fattrs;

    WinStoreWindowPos(szApp, szWindowPos, hwndFrame);

    std::memset(&fattrs, 0, sizeof fattrs);
    fattrs.usRecordLength = sizeof fattrs;
    WinSendMsg(hwndViewMLE, MLM_QUERYFONT, MPFROMP(&fattrs), 0);
    std::snprintf(PPString, sizeof PPString, "%d.%.31s", FIXEDINT(fd.fxPointSize),
                  fattrs.szFacename);
    for (const auto& attr : aAttrWords)
        if (fattrs.fsSelection & attr.fsSelection)
            std::strncat(PPString, attr.pszWord, sizeof PPString - std::strlen(PPString) - 1);
    PrfWriteProfileString(HINI_USERPROFILE, szApp, szFont, PPString);
}

void ShowViewNotice(PCSZ pszNotice) {
    DrawMessageText(pszNotice);
    OldPosition = LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_QUERYSEL, MPFROMLONG(MLFQS_CURSORSEL), 0));
}

// The status line follows the cursor and the changed flag, drawing a field only when what it
// shows changed.
static void ShowViewState(void) {
    LONG Position =
        LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_QUERYSEL, MPFROMLONG(MLFQS_CURSORSEL), 0));
    if (Position != OldPosition) {
        CHAR String[64];
        OldPosition = Position;
        LONG Line = LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_LINEFROMCHAR, MPFROMLONG(Position), 0));
        LONG s = LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_CHARFROMLINE, MPFROMLONG(Line), 0));
        std::snprintf(String, sizeof String, " %d : %d", static_cast<int>(Line + 1),
                      static_cast<int>(Position - s + 1));
        DrawMessageText(String);
    }
    ULONG c = ULONGFROMMR(WinSendMsg(hwndViewMLE, MLM_QUERYCHANGED, 0, 0));
    if (c != bChanged) {
        bChanged = bChanged ? 0 : 1;
        DrawChangedText();
    }
}

// The check marks of the slot, mode and Options menus follow the state as the menu opens; the
// status line's pop-ups carry the same ids and get the same marks.
static void SetCheck(HWND hwndMenu, USHORT usItem, BOOL bChecked) {
    WinSendMsg(hwndMenu, MM_SETITEMATTR, MPFROM2SHORT(usItem, TRUE),
               MPFROM2SHORT(MIA_CHECKED, bChecked ? MIA_CHECKED : 0));
}

static void InitMenu(USHORT usMenu, HWND hwndMenu) {
    switch (usMenu) {
    case IDM_SELECT_CLIPBOARD:
        for (ULONG k = 1; k <= 9; k++)
            SetCheck(hwndMenu, static_cast<USHORT>(IDM_CLIP_1 + k - 1), ulClipCurrent == k);
        SetCheck(hwndMenu, IDM_CLIP_0, ulClipCurrent == 0);
        break;
    case IDM_MODE_MENU:
        for (USHORT usItem = IDM_MODE_NORMAL; usItem <= IDM_MODE_APPEND; usItem++)
            SetCheck(hwndMenu, usItem, lClipMode == static_cast<LONG>(usItem - IDM_MODE_NORMAL));
        SetCheck(hwndMenu, IDM_UPDATE_AUTO, lUpdateMode == UPDATEMODE_AUTO);
        SetCheck(hwndMenu, IDM_UPDATE_USER, lUpdateMode == UPDATEMODE_USER);
        break;
    case IDM_OPTIONS_MENU:
        SetCheck(hwndMenu, IDM_WRAP, LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_QUERYWRAP, 0, 0)));
        break;
    }
}

// Edits not yet on the clipboard would go with the program: the user is asked first, Cancel
// keeping the program running. At the end of the session nobody is there to answer, so nothing
// is asked.
static BOOL MayClose(HWND hwnd, MPARAM mp1) {
    if (LONGFROMMP(mp1) == static_cast<LONG>(CLOSE_SESSIONEND) ||
        !LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_QUERYCHANGED, 0, 0)))
        return TRUE;
    switch (WinMessageBox(HWND_DESKTOP, hwnd, "Save the changed text to the clipboard?",
                          "Corvane Clipboard extension", 0,
                          MB_YESNOCANCEL | MB_QUERY | MB_MOVEABLE)) {
    case MBID_YES: SaveToClipbrd(); return TRUE;
    case MBID_NO: return TRUE;
    default: return FALSE;
    }
}

// While an item of the slot menu is selected, the message field shows what that slot holds;
// the cursor's position comes back at the next tick once the menu has closed.
static BOOL bSlotPreview = FALSE;

static void PreviewSlot(USHORT usItem) {
    if (usItem < IDM_CLIP_1 || usItem > IDM_CLIP_0)
        return;
    CHAR szPreview[80];
    QuerySlotPreview(usItem == IDM_CLIP_0 ? 0 : usItem - 100, szPreview, sizeof szPreview);
    DrawMessageText(szPreview);
    bSlotPreview = TRUE;
}

static void EndSlotPreview(void) {
    if (bSlotPreview)
        OldPosition = -1;
    bSlotPreview = FALSE;
}

// The view's pop-up menu at the pointer (not where mp1 says), loaded anew for each request.
static void ShowPopupMenu(HWND hwnd) {
    HWND hwndPopup = WinLoadMenu(hwnd, NULLHANDLE, ID_POPUPMENU);
    POINTL ptlMouse;
    WinQueryPointerPos(HWND_DESKTOP, &ptlMouse);
    WinPopupMenu(HWND_DESKTOP, hwnd, hwndPopup, ptlMouse.x, ptlMouse.y, 0,
                 PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_KEYBOARD);
}

MRESULT EXPENTRY ClientWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CREATE: CreateView(hwnd); break;
    case WM_SIZE: FitView(hwnd); break;
    case WM_COMMAND: ClientCommand(hwnd, static_cast<USHORT>(SHORT1FROMMP(mp1))); break;
    case WM_TIMER: ShowViewState(); break;
    // The default processing then posts WM_QUIT, which ends the message loop.
    case WM_CLOSE:
        if (!MayClose(hwnd, mp1))
            return 0;
        TOVRAKCleanup();
        break;
    case WM_INITMENU: InitMenu(static_cast<USHORT>(SHORT1FROMMP(mp1)), HWNDFROMMP(mp2)); break;
    case WM_MENUSELECT: PreviewSlot(static_cast<USHORT>(SHORT1FROMMP(mp1))); break;
    case WM_MENUEND: EndSlotPreview(); break;
    case WM_SAVEAPPLICATION: SaveSettings(); break;
    case WM_CONTEXTMENU: ShowPopupMenu(hwnd); break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
