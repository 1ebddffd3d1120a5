// The status line: layout of the message, slot, mode and changed fields, their drawing, and the
// status window's procedure (repaint, slot stepping, the slot and mode pop-up menus).
#include "statusline/STATBAR.h"

#include "clipview/CLPMLE.h"
#include "shell/TOVRAK.h"

#include <cstdio>
#include <cstring>

RECTL rctlMessage = {0, 0, 0, 0};
RECTL rctlClip = {0, 0, 0, 0};
RECTL rctlMode = {0, 0, 0, 0};
RECTL rctlChanged = {0, 0, 0, 0};

// The gap between the cells of neighbouring fields.
static const LONG lFieldGap = 5;

LONG QueryWordPixelLength(HPS hps, PCSZ pszWord) {
    POINTL aptl[TXTBOX_COUNT];
    GpiQueryTextBox(hps, static_cast<LONG>(std::strlen(pszWord)), pszWord, TXTBOX_COUNT, aptl);
    return aptl[TXTBOX_TOPRIGHT].x - aptl[TXTBOX_BOTTOMLEFT].x;
}

void CalcStatBarValues(PRECTL prctl, PRECTL prctlStatBar, LONG lRectlLength, ULONG bDraw) {
    if (!bDraw) {
        *prctl = RECTL{0, 0, 0, 0};
        return;
    }
    *prctl = *prctlStatBar;
    prctl->xLeft = prctlStatBar->xRight - lRectlLength;
    prctlStatBar->xRight -= lRectlLength + lFieldGap;
    prctl->xLeft += 2;
    prctl->yBottom += 2;
    prctl->xRight -= 3;
    prctl->yTop -= 3;
}

void CalcAllStatBarValues(void) {
    RECTL rctlStatBar;
    HPS hps = WinGetPS(hwndStatus);
    WinQueryWindowRect(hwndStatus, &rctlStatBar);
    // The samples are one character wider than anything shown in their fields.
    CalcStatBarValues(&rctlChanged, &rctlStatBar, QueryWordPixelLength(hps, "Changed "), TRUE);
    CalcStatBarValues(&rctlMode, &rctlStatBar, QueryWordPixelLength(hps, "A-Prepend "), TRUE);
    CalcStatBarValues(&rctlClip, &rctlStatBar, QueryWordPixelLength(hps, "Clp 10"), TRUE);
    CalcStatBarValues(&rctlMessage, &rctlStatBar, rctlStatBar.xRight - rctlStatBar.xLeft, TRUE);
    WinReleasePS(hps);
}

static void MoveTo(HPS hps, LONG x, LONG y) {
    POINTL ptl = {x, y};
    GpiMove(hps, &ptl);
}

void DrawLines(PRECTL prctl, HPS hps) {
    const LONG L = prctl->xLeft, B = prctl->yBottom, R = prctl->xRight, T = prctl->yTop;

    GpiSetColor(hps, CLR_PALEGRAY);
    MoveTo(hps, L - 2, B - 2);
    POINTL ptlCorner = {R + 2, T + 2};
    GpiBox(hps, DRO_OUTLINE, &ptlCorner, 0, 0);

    GpiSetColor(hps, CLR_DARKGRAY);
    MoveTo(hps, L - 1, B - 1);
    POINTL aptlShadow[2] = {{L - 1, T + 1}, {R + 1, T + 1}};
    GpiPolyLine(hps, 2, aptlShadow);

    GpiSetColor(hps, CLR_WHITE);
    MoveTo(hps, R + 1, T + 1);
    POINTL aptlLight[2] = {{R + 1, B - 1}, {L - 1, B - 1}};
    GpiPolyLine(hps, 2, aptlLight);
}

// The status window's own PP_BACKGROUNDCOLOR (not one inherited from the frame), or
// CLR_PALEGRAY; `*pbFound` tells which.
static ULONG QueryBackground(BOOL* pbFound) {
    ULONG ulColor = CLR_PALEGRAY;
    ULONG ulFound = 0;
    WinQueryPresParam(hwndStatus, PP_BACKGROUNDCOLOR, 0, &ulFound, sizeof ulColor, &ulColor,
                      QPF_NOINHERIT);
    *pbFound = ulFound == PP_BACKGROUNDCOLOR;
    return ulColor;
}

void DrawStatBarRectlText(PCSZ pszText, PRECTL prctl, ULONG ulCmd) {
    BOOL bFound;
    ULONG ulColor = QueryBackground(&bFound);
    HPS hps = WinGetPS(hwndStatus);
    if (hps == NULLHANDLE)
        return;
    if (bFound)
        GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, NULL);
    RECTL rcl = *prctl;
    WinDrawText(hps, static_cast<LONG>(std::strlen(pszText)), pszText, &rcl, 7,
                static_cast<LONG>(ulColor), DT_VCENTER | DT_ERASERECT | ulCmd);
    WinReleasePS(hps);
}

void DrawModeText(void) {
    CHAR szMode[16];
    std::strcpy(szMode, lUpdateMode == UPDATEMODE_AUTO ? " A-" : "");
    switch (lClipMode) {
    // Normal mode carries no update marking.
    case CLIPMODE_NORMAL: std::strcpy(szMode, " Normal "); break;
    case CLIPMODE_PREPEND: std::strcat(szMode, "Prepend "); break;
    case CLIPMODE_INSERT: std::strcat(szMode, "Insert "); break;
    case CLIPMODE_APPEND: std::strcat(szMode, "Append "); break;
    }
    DrawStatBarRectlText(szMode, &rctlMode, DT_CENTER);
}

void DrawClipText(void) {
    CHAR szClip[8];
    std::snprintf(szClip, sizeof szClip, "Clp %d", static_cast<int>(ulClipCurrent));
    DrawStatBarRectlText(szClip, &rctlClip, DT_CENTER);
}

void DrawChangedText(void) {
    if (LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_QUERYCHANGED, 0, 0)))
        DrawStatBarRectlText("Changed", &rctlChanged, DT_CENTER);
    else
        DrawStatBarRectlText("", &rctlChanged, DT_LEFT);
}

// The saved message; every repaint shows it again.
static CHAR String[256] = "";

// A longer message is cut before the character that would not fit whole: a UTF-8 sequence's
// continuation bytes (10xxxxxx) never start a character.
static void SaveMessage(PCSZ pszMessage) {
    size_t cb = std::strlen(pszMessage);
    if (cb >= sizeof String) {
        cb = sizeof String - 1;
        while (cb > 0 && (static_cast<UCHAR>(pszMessage[cb]) & 0xC0) == 0x80)
            cb--;
    }
    std::memcpy(String, pszMessage, cb);
    String[cb] = '\0';
}

void DrawMessageText(PCSZ pszMessage) {
    if (*pszMessage)
        SaveMessage(pszMessage);
    DrawStatBarRectlText(String, &rctlMessage, DT_LEFT);
}

// The frames only where the update region reaches; each text over its whole field.
static MRESULT PaintStatusLine(HWND hwnd) {
    BOOL bFound;
    ULONG ulColor = QueryBackground(&bFound);
    RECTL rclUpdate;
    HPS hps = WinBeginPaint(hwnd, NULLHANDLE, &rclUpdate);
    if (bFound)
        GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, NULL);
    WinFillRect(hps, &rclUpdate, static_cast<LONG>(ulColor));
    GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_INDRGB, 0, 0, NULL);
    DrawLines(&rctlChanged, hps);
    DrawChangedText();
    DrawLines(&rctlClip, hps);
    DrawClipText();
    DrawLines(&rctlMode, hps);
    DrawModeText();
    DrawLines(&rctlMessage, hps);
    DrawMessageText("");
    WinEndPaint(hps);
    return 0;
}

// x strictly inside the field's left and right edges; y is not looked at.
static BOOL InField(SHORT sXpos, const RECTL& rctl) {
    return sXpos > rctl.xLeft && sXpos < rctl.xRight;
}

static void StepSlot(MPARAM mp1) {
    if (InField(SHORT1FROMMP(mp1), rctlClip))
        ChangeClipBrd((ulClipCurrent + 1) % 10);
}

// The slot or the mode menu at the pointer, raised by the fields' common top, with the client
// as its owner so that its commands act as the action bar's do.
static MRESULT ShowFieldMenu(HWND hwnd, MPARAM mp1) {
    SHORT sXpos = SHORT1FROMMP(mp1);
    SHORT sYpos = SHORT2FROMMP(mp1);
    SHORT sMenuID = 0;
    if (InField(sXpos, rctlMode))
        sMenuID = IDM_MODE_MENU;
    if (InField(sXpos, rctlClip))
        sMenuID = IDM_SELECT_CLIPBOARD;
    if (sMenuID != 0) {
        sYpos = static_cast<SHORT>(sYpos + static_cast<SHORT>(rctlMessage.yTop));
        HWND hwndPopup = WinLoadMenu(hwndClient, NULLHANDLE, sMenuID);
        WinSendMsg(hwndClient, WM_INITMENU, MPFROMSHORT(sMenuID), MPFROMHWND(hwndPopup));
        WinPopupMenu(hwnd, hwndClient, hwndPopup, sXpos, sYpos, 0,
                     PU_HCONSTRAIN | PU_VCONSTRAIN | PU_MOUSEBUTTON1 | PU_KEYBOARD);
    }
    return MRFROMLONG(TRUE);
}

MRESULT EXPENTRY NewStatbarProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    PFNWP oldStatbarProc = reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWL_USER));
    switch (msg) {
    case WM_PAINT: return PaintStatusLine(hwnd);
    case WM_PRESPARAMCHANGED:
    case WM_WINDOWPOSCHANGED: CalcAllStatBarValues(); break;
    case WM_BUTTON1CLICK: StepSlot(mp1); break;
    case WM_CONTEXTMENU: return ShowFieldMenu(hwnd, mp1);
    }
    return oldStatbarProc(hwnd, msg, mp1, mp2);
}
