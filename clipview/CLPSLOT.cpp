// The ten clipboard slots: the switch between them, and Save to clipboard.
#include "clipview/CLPMLE.h"

#include "shell/TOVRAK.h"
#include "statusline/STATBAR.h"

#include <cstdio>
#include <cstring>

void ChangeClipBrd(ULONG ulNewClip) {
    if (ulNewClip == ulClipCurrent)
        return;
    // A block kept from the last time this slot was left is replaced by the view's text now.
    if (ulClipPoint[ulClipCurrent]) {
        DosFreeMem(ulClipPoint[ulClipCurrent]);
        ulClipPoint[ulClipCurrent] = NULL;
    }
    WinSendMsg(hwndFrame, WM_COMMAND, MPFROMSHORT(IDM_SELECT_ALL), 0);
    char* pBuffer = NULL;
    if (GetSelText(pBuffer, hwndViewMLE) != 0)
        ulClipPoint[ulClipCurrent] = pBuffer;
    WinSetWindowText(hwndViewMLE, "");
    // The view takes the new slot's text in from the clipboard's announcement, in every merge
    // mode exactly that text, since the view is empty now.
    SlotAction = TRUE;
    CopyTextToClipbrd(ulClipPoint[ulNewClip] ? static_cast<PCSZ>(ulClipPoint[ulNewClip]) : "");
    SlotAction = FALSE;
    ulClipCurrent = ulNewClip;
    DrawClipText();
}

// The view's whole text, however long, as copied out (CR LF line ends), zero-terminated in a
// new shared, giveable block of the caller's, so that Save hands the exported text itself to the
// clipboard instead of a copy of it (with a text of hundreds of megabytes every copy counts);
// NULL when the view is empty or there is no memory for it.
static char* ExportView(LONG amount) {
    PVOID Buffer = NULL;
    if (amount == 0 ||
        DosAllocSharedMem(&Buffer, NULL, static_cast<ULONG>(amount) + 1,
                          PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE) != NO_ERROR)
        return NULL;
    WinSendMsg(hwndViewMLE, MLM_SETIMPORTEXPORT, MPFROMP(Buffer), MPFROMLONG(amount));
    LONG lLoChar = 0;
    WinSendMsg(hwndViewMLE, MLM_EXPORT, MPFROMP(&lLoChar), MPFROMP(&amount));
    return static_cast<char*>(Buffer);
}

// The sizes settle most cases; only a text of the clipboard's length is copied out.
BOOL ViewHoldsClipboardText(void) {
    const LONG amount = QueryMLEBytes(hwndViewMLE);
    BOOL bSame = FALSE;
    if (WinOpenClipbrd(hab)) {
        PCSZ pszText = reinterpret_cast<PCSZ>(WinQueryClipbrdData(hab, CF_TEXT));
        if (!pszText || std::strlen(pszText) != static_cast<size_t>(amount)) {
            bSame = !pszText && amount == 0;
        } else if (char* Buffer = ExportView(amount)) {
            bSame = std::memcmp(Buffer, pszText, static_cast<size_t>(amount)) == 0;
            DosFreeMem(Buffer);
        } else {
            bSame = amount == 0;
        }
        WinCloseClipbrd(hab);
    }
    return bSame;
}

// The write is not merged into the view again (it is the view's own text), and the view counts
// as unchanged after it, as after a merge.
void SaveToClipbrd(void) {
    char* Buffer = ExportView(QueryMLEBytes(hwndViewMLE));
    if (!Buffer)
        return;
    if (!*Buffer) {
        DosFreeMem(Buffer);
        return;
    }
    const ULONG bOuterGuard = PrivAction;
    PrivAction = TRUE;
    WinOpenClipbrd(hab);
    GiveTextToClipbrd(Buffer);
    WinCloseClipbrd(hab);
    PrivAction = bOuterGuard;
    WinSendMsg(hwndViewMLE, MLM_SETCHANGED, MPFROMLONG(FALSE), 0);
}

// The first line, cut at a character's start: the field is one line, and a slot is found by
// how its text begins.
void QuerySlotPreview(ULONG ulClip, PSZ pszPreview, ULONG cbPreview) {
    static const ULONG cbShown = 40;
    // The current slot's text is the view's: only its start is copied out.
    CHAR achStart[cbShown + 8] = {};
    PCSZ pszText = static_cast<PCSZ>(ulClipPoint[ulClip]);
    if (ulClip == ulClipCurrent) {
        LONG lLoChar = 0;
        LONG amount = sizeof achStart - 1;
        WinSendMsg(hwndViewMLE, MLM_SETIMPORTEXPORT, MPFROMP(achStart), MPFROMLONG(amount));
        WinSendMsg(hwndViewMLE, MLM_EXPORT, MPFROMP(&lLoChar), MPFROMP(&amount));
        pszText = achStart;
    }
    if (!pszText || !*pszText) {
        std::snprintf(pszPreview, cbPreview, " Clp %lu is empty",
                      static_cast<unsigned long>(ulClip));
        return;
    }
    ULONG cb = 0;
    while (pszText[cb] && pszText[cb] != '\r' && pszText[cb] != '\n' && cb < cbShown)
        cb++;
    const BOOL bCut = pszText[cb] != 0;
    while (bCut && cb > 0 && (static_cast<UCHAR>(pszText[cb]) & 0xC0) == 0x80)
        cb--;
    std::snprintf(pszPreview, cbPreview, " Clp %lu: %.*s%s", static_cast<unsigned long>(ulClip),
                  static_cast<int>(cb), pszText, bCut ? "..." : "");
}
