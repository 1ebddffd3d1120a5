// The main module: start-up, the message loop, shutdown, the client window and the profile.
#include "shell/TOVRAK.h"

#include "clipview/CLPMLE.h"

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

int main() {
    // FCF_STANDARD without FCF_SHELLPOSITION (0xC83F): the placement below is the program's.
    ULONG flFrameFlags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINBUTTON |
                         FCF_MAXBUTTON | FCF_TASKLIST | FCF_ICON | FCF_ACCELTABLE;
    static const CHAR szClient[] = "CLIENT";
    QMSG qmsg;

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

    // A stored placement is applied and shown by the restore itself.
    if (!WinRestoreWindowPos(szApp, szWindowPos, hwndFrame))
        WinSetWindowPos(hwndFrame, NULLHANDLE, 10, 10, 640, 480,
                        SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    WinSetWindowPos(hwndFrame, NULLHANDLE, 0, 0, 0, 0, SWP_ACTIVATE);

    TOVRAKInit();

    while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0))
        WinDispatchMsg(hab, &qmsg);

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
    PFNWP oldViewProc = WinSubclassWindow(hwndViewMLE, NewViewProc);
    // A procedure address does not fit the ULONG of WinSetWindowULong on this 64-bit host;
    // window word 0 is pointer-sized.
    WinSetWindowPtr(hwndViewMLE, QWL_USER, reinterpret_cast<PVOID>(oldViewProc));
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

MRESULT EXPENTRY ClientWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CREATE: CreateView(hwnd); break;
    case WM_SIZE: FitView(hwnd); break;
    // The default processing then posts WM_QUIT, which ends the message loop.
    case WM_CLOSE: TOVRAKCleanup(); break;
    case WM_SAVEAPPLICATION: SaveSettings(); break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}
