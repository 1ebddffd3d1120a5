// The ten clipboard slots: the switch between them, and Save to clipboard.
#include "clipview/CLPMLE.h"

#include "shell/TOVRAK.h"
#include "statusline/STATBAR.h"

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
    CopyTextToClipbrd(ulClipPoint[ulNewClip] ? static_cast<PCSZ>(ulClipPoint[ulNewClip]) : "");
    ulClipCurrent = ulNewClip;
    DrawClipText();
}

// The whole text, however long: an export buffer sized by the view's byte count, shared and
// giveable, so that the exported text itself goes to the clipboard instead of a copy of it
// (with a text of hundreds of megabytes every copy counts). The write is not merged into the
// view again (it is the view's own text), and the view counts as unchanged after it, as after
// a merge.
void SaveToClipbrd(void) {
    LONG amount = QueryMLEBytes(hwndViewMLE);
    if (amount == 0)
        return;
    PVOID Buffer = NULL;
    if (DosAllocSharedMem(&Buffer, NULL, static_cast<ULONG>(amount) + 1,
                          PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE) != NO_ERROR)
        return;
    WinSendMsg(hwndViewMLE, MLM_SETIMPORTEXPORT, MPFROMP(Buffer), MPFROMLONG(amount));
    LONG lLoChar = 0;
    WinSendMsg(hwndViewMLE, MLM_EXPORT, MPFROMP(&lLoChar), MPFROMP(&amount));
    if (!*static_cast<char*>(Buffer)) {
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
