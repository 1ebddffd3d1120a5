// The text view as clipboard viewer pane: merge of clipboard changes, the private cut, copy and
// paste, slider tracking, font.
#include "clipview/CLPMLE.h"

#include "shell/TOVRAK.h"

#include <cstdlib>
#include <cstring>

// The private cut and copy, Save to clipboard and the automatic update's write-back: the view's
// own text, not to be merged into itself.
ULONG PrivAction = FALSE;

// Read afresh for every message: window word 0 holds the control's own procedure.
static PFNWP OldViewProc(HWND hwnd) {
    return reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWL_USER));
}

// Prepares the view for the incoming text by the merge mode: the text goes in at the cursor,
// over the selection. In Normal mode the whole text is selected, so that the incoming text
// replaces it in one edit, which one Undo takes back with the user's edits intact.
static void PrepareMerge(HWND hwnd) {
    switch (lClipMode) {
    case CLIPMODE_NORMAL: {
        LONG n = LONGFROMMR(WinSendMsg(hwnd, MLM_QUERYTEXTLENGTH, 0, 0));
        WinSendMsg(hwnd, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(n));
        break;
    }
    case CLIPMODE_PREPEND: WinSendMsg(hwnd, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(0)); break;
    case CLIPMODE_INSERT: break;
    case CLIPMODE_APPEND: {
        LONG n = LONGFROMMR(WinSendMsg(hwnd, MLM_QUERYTEXTLENGTH, 0, 0));
        WinSendMsg(hwnd, MLM_SETSEL, MPFROMLONG(n), MPFROMLONG(n));
        break;
    }
    }
}

// Where a change came from decides what becomes of it. The program's own changes are never
// taken for echoes: the slot switch's (SlotAction) fills the view with the new slot's text
// whatever that text is, and Save and the write-back, the view's own text, are not merged
// (PrivAction). A change from the desktop is
// left alone when it carries the automatic-write marker (CF_AUTOMATICWRITE): another Corvane
// wrote back what it merged, and it saw the same outside copy that this view merged itself, so
// any number of them stay each at its own text plus the outside copies, with no timer. And an
// owner that echoes whatever it is given (a clipboard tool) answers the write-back with its
// bytes at once: the same bytes within ECHO_WINDOW ms of it are that echo. Every other change is
// merged and, in automatic update, written back, however soon it comes.
ULONG SlotAction = FALSE;
static const ULONG ECHO_WINDOW = 1000;
static BOOL bWroteBack = FALSE;   // a write-back was made
static ULONG ulWriteBackTime = 0; // when
static ULONG ulWriteBackHash = 0; // its text, as ClipboardTextHash gives it

// FNV-1a of the clipboard's text and its length ("" when it holds none).
static ULONG ClipboardTextHash(void) {
    ULONG ulHash = 2166136261u;
    if (WinOpenClipbrd(hab)) {
        PCSZ pszText = reinterpret_cast<PCSZ>(WinQueryClipbrdData(hab, CF_TEXT));
        ULONG ulLength = 0;
        for (PCSZ p = pszText ? pszText : ""; *p; p++, ulLength++)
            ulHash = (ulHash ^ static_cast<UCHAR>(*p)) * 16777619u;
        ulHash ^= ulLength;
        WinCloseClipbrd(hab);
    }
    return ulHash;
}

static BOOL ClipboardFromOtherCorvane(void) {
    ULONG ulFmtInfo;
    return WinQueryClipbrdFmtInfo(hab, CF_AUTOMATICWRITE, &ulFmtInfo);
}

static BOOL EchoOfWriteBack(void) {
    return bWroteBack && WinGetCurrentTime(hab) - ulWriteBackTime < ECHO_WINDOW &&
           ClipboardTextHash() == ulWriteBackHash;
}

// Only a text that differs from the clipboard's goes back: a copy that the merge left as it
// was (Normal mode, nothing edited) keeps the other formats its owner offers.
static void WriteBack(void) {
    if (ViewHoldsClipboardText())
        return;
    PrivAction = TRUE;
    WinSendMsg(hwndClient, WM_COMMAND, MPFROMSHORT(IDM_SAVE_TO_CLIPBOARD), 0);
    PrivAction = FALSE;
    bWroteBack = TRUE;
    ulWriteBackTime = WinGetCurrentTime(hab);
    ulWriteBackHash = ClipboardTextHash();
}

// A clipboard without text (or one that cannot be opened) leaves the view as prepared: empty
// in Normal mode, unchanged in the others. Edits that a Normal merge replaces are one Undo
// away, and the message field says so.
static MRESULT MergeClipboard(HWND hwnd) {
    if (PrivAction)
        return 0;
    if (!SlotAction && (ClipboardFromOtherCorvane() || EchoOfWriteBack()))
        return 0;

    const BOOL bEditsReplaced = lClipMode == CLIPMODE_NORMAL &&
                                LONGFROMMR(WinSendMsg(hwnd, MLM_QUERYCHANGED, 0, 0)) &&
                                LONGFROMMR(WinSendMsg(hwnd, MLM_QUERYTEXTLENGTH, 0, 0)) > 0;
    PrepareMerge(hwnd);
    BOOL bInserted = FALSE;
    if (WinOpenClipbrd(hab)) {
        PCSZ pszText = reinterpret_cast<PCSZ>(WinQueryClipbrdData(hab, CF_TEXT));
        if (pszText) {
            WinSendMsg(hwnd, MLM_INSERT, MPFROMP(pszText), 0);
            bInserted = TRUE;
        }
        WinCloseClipbrd(hab);
    }
    // Without text Normal mode still empties the view: the selection prepared is the whole text.
    if (!bInserted && lClipMode == CLIPMODE_NORMAL)
        WinSendMsg(hwnd, MLM_CLEAR, 0, 0);
    if (!bInserted)
        ShowViewNotice(bEditsReplaced ? " The clipboard holds no text; Alt+Backspace brings back "
                                        "the edited text"
                                      : " The clipboard holds no text");
    else if (bEditsReplaced)
        ShowViewNotice(" Alt+Backspace brings back the edited text");

    // A change without text is not written back: the merge put nothing in, and the write would
    // take the other program's copy (a picture, say) off the clipboard.
    if (lUpdateMode == UPDATEMODE_AUTO && bInserted)
        WriteBack();

    WinSendMsg(hwnd, MLM_SETCHANGED, MPFROMLONG(FALSE), 0);
    return 0;
}

// While the slider is dragged, a move of fewer than 7 lines scrolls line by line and a longer
// one jumps; every other command, the release (SB_SLIDERPOSITION) among them, is the control's.
static MRESULT TrackSlider(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    PFNWP oldViewProc = OldViewProc(hwnd);
    if (static_cast<USHORT>(SHORT2FROMMP(mp2)) != SB_SLIDERTRACK)
        return oldViewProc(hwnd, WM_VSCROLL, mp1, mp2);

    // The slider reads 0 to 1000 over the whole text.
    USHORT usPosition = static_cast<USHORT>(SHORT1FROMMP(mp2));
    LONG nrlines = LONGFROMMR(WinSendMsg(hwnd, MLM_QUERYLINECOUNT, 0, 0));
    // In 64 bits: a text of more than 2,147,483 lines would overflow a 32-bit product.
    LONG setline = static_cast<LONG>(static_cast<long long>(nrlines) * usPosition / 1000);
    LONG curline = LONGFROMMR(
        WinSendMsg(hwnd, MLM_LINEFROMCHAR, WinSendMsg(hwnd, MLM_QUERYFIRSTCHAR, 0, 0), 0));
    LONG actions = std::abs(curline - setline);

    MRESULT mr = 0;
    if (actions > 0 && actions < 7) {
        MPARAM mpStep = MPFROM2SHORT(usPosition, curline > setline ? SB_LINEUP : SB_LINEDOWN);
        for (LONG i = 0; i < actions; i++)
            mr = oldViewProc(hwnd, WM_VSCROLL, mp1, mpStep);
    } else {
        mr = oldViewProc(hwnd, WM_VSCROLL, mp1, MPFROM2SHORT(usPosition, SB_SLIDERPOSITION));
    }
    return mr;
}

// The view's font changed: its point size goes into fd, for the font dialog and the profile.
static MRESULT FollowFont(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    OldViewProc(hwnd)(hwnd, WM_PRESPARAMCHANGED, mp1, mp2);

    // "8.Helv": the point size is the number before the first dot.
    CHAR PPAttrValue[96];
    if (WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, NULL, sizeof PPAttrValue, PPAttrValue,
                          QPF_NOINHERIT)) {
        // The integer part of a FIXED is 16 bits wide; the control itself clamps absurd sizes.
        LONG lPoints = std::atoi(PPAttrValue);
        if (lPoints < 0)
            lPoints = 0;
        if (lPoints > 0x7FFF)
            lPoints = 0x7FFF;
        fd.fxPointSize = MAKEFIXED(lPoints, 0);
    }
    return 0;
}

// The selection goes on the clipboard in the private format only: the plain text that the view
// watches, and that other programs read, stays as it was.
static MRESULT PrivateCopy(HWND hwnd, ULONG msg) {
    PrivAction = TRUE;
    char* pBuffer;
    LONG lSize = GetSelText(pBuffer, hwnd);
    if (lSize == 0) {
        PrivAction = FALSE;
        return 0;
    }
    WinOpenClipbrd(hab);
    const ULONG Flags = PAG_COMMIT | PAG_WRITE | OBJ_GIVEABLE;
    PVOID pShared = NULL;
    if (DosAllocSharedMem(&pShared, NULL, static_cast<ULONG>(std::strlen(pBuffer) + 1), Flags) ==
        NO_ERROR) {
        std::strcpy(static_cast<char*>(pShared), pBuffer);
        WinSetClipbrdData(hab, reinterpret_cast<ULONGPTR>(pShared), ulClipPriv, CFI_POINTER);
        DosFreeMem(pShared);
    }
    // The announcement of this change arrives here, while the guard still holds.
    WinCloseClipbrd(hab);
    DosFreeMem(pBuffer);
    if (msg == MLM_CUT)
        WinSendMsg(hwnd, MLM_CLEAR, 0, 0);
    PrivAction = FALSE;
    return 0;
}

static MRESULT PrivatePaste(HWND hwnd) {
    if (!WinOpenClipbrd(hab))
        return 0;
    PCSZ pszText = reinterpret_cast<PCSZ>(WinQueryClipbrdData(hab, ulClipPriv));
    if (pszText)
        InsertMemBuf(pszText, FALSE, hwnd);
    else
        WinMessageBox(HWND_DESKTOP, HWND_DESKTOP, "Failed to get text from clipboard", "Error", 0,
                      0);
    WinCloseClipbrd(hab);
    return 0;
}

// The client shows the view's pop-up menu; it is called directly, not through the queue.
// A menu in menu mode (the action bar's, say) closes before the pop-up menu opens.
static MRESULT HandOverContextMenu(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    HWND hwndFocus = WinQueryFocus(HWND_DESKTOP);
    if (hwndFocus != hwnd)
        WinSendMsg(hwndFocus, MM_ENDMENUMODE, MPFROMSHORT(TRUE), 0);
    ClientWndProc(hwndClient, WM_CONTEXTMENU, mp1, mp2);
    return MRFROMLONG(TRUE);
}

MRESULT EXPENTRY NewViewProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_DRAWCLIPBOARD: return MergeClipboard(hwnd);
    case MLM_CUT:
    case MLM_COPY: return PrivateCopy(hwnd, msg);
    case MLM_PASTE: return PrivatePaste(hwnd);
    case WM_VSCROLL: return TrackSlider(hwnd, mp1, mp2);
    case WM_PRESPARAMCHANGED:
        if (LONGFROMMP(mp1) == static_cast<LONG>(PP_FONTNAMESIZE))
            return FollowFont(hwnd, mp1, mp2);
        break;
    case WM_CONTEXTMENU: return HandOverContextMenu(hwnd, mp1, mp2);
    }
    return OldViewProc(hwnd)(hwnd, msg, mp1, mp2);
}
