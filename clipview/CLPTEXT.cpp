// Text between edit controls, memory blocks and the clipboard: measuring, copying out a
// selection, inserting a text of any length, and putting a text on the clipboard.
#include "clipview/CLPMLE.h"

#include "shell/TOVRAK.h"

#include <cstring>

// An insert is made in pieces of this many bytes; the scratch block is larger, so that the byte
// behind a full piece is always zero and ends it.
static const ULONG cbInsertPiece = 0xF000;
static const ULONG cbInsertScratch = 0xFF00;
// The selection copy reserves room to grow by half again.
static const double dReserveFactor = 1.5;

void CopyTextToClipbrd(PCSZ Stringin) {
    WinOpenClipbrd(hab);
    PVOID pBlock = NULL;
    if (DosAllocSharedMem(&pBlock, NULL, static_cast<ULONG>(std::strlen(Stringin) + 1),
                          PAG_COMMIT | PAG_WRITE | OBJ_GIVEABLE) == NO_ERROR) {
        std::strcpy(static_cast<char*>(pBlock), Stringin);
        GiveTextToClipbrd(pBlock);
    }
    WinCloseClipbrd(hab);
}

void GiveTextToClipbrd(PVOID pBlock) {
    WinSetClipbrdData(hab, reinterpret_cast<ULONGPTR>(pBlock), CF_TEXT, CFI_POINTER);
    DosFreeMem(pBlock);
}

LONG QueryMLEBytes(HWND hwndMLE) {
    LONG n = LONGFROMMR(WinSendMsg(hwndMLE, MLM_QUERYTEXTLENGTH, 0, 0));
    return LONGFROMMR(WinSendMsg(hwndMLE, MLM_QUERYFORMATTEXTLENGTH, MPFROMLONG(0), MPFROMLONG(n)));
}

LONG GetSelIPT(LONG& lLowsel, LONG& lHisel, HWND hwndMLE) {
    lLowsel = LONGFROMMR(WinSendMsg(hwndMLE, MLM_QUERYSEL, MPFROMLONG(MLFQS_MINSEL), 0));
    lHisel = LONGFROMMR(WinSendMsg(hwndMLE, MLM_QUERYSEL, MPFROMLONG(MLFQS_MAXSEL), 0));
    return lHisel - lLowsel;
}

LONG GetSelIPT(LONG& lLowsel, LONG& lHisel) {
    return GetSelIPT(lLowsel, lHisel, hwndViewMLE);
}

LONG GetSelText(char*& pBuffer, HWND hwndMLE) {
    LONG lLoSel, lHiSel;
    LONG lLength = GetSelIPT(lLoSel, lHiSel, hwndMLE);
    LONG size = LONGFROMMR(
        WinSendMsg(hwndMLE, MLM_QUERYFORMATTEXTLENGTH, MPFROMLONG(lLoSel), MPFROMLONG(lLength)));
    if (size == 0)
        return 0;
    // A reservation or commit that fails makes no block: the caller sees an empty selection.
    PVOID pBlock = NULL;
    if (DosAllocMem(&pBlock, static_cast<ULONG>(size * dReserveFactor), PAG_READ | PAG_WRITE) !=
        NO_ERROR)
        return 0;
    if (DosSetMem(pBlock, static_cast<ULONG>(size) + 1, PAG_COMMIT | PAG_READ | PAG_WRITE) !=
        NO_ERROR) {
        DosFreeMem(pBlock);
        return 0;
    }
    pBuffer = static_cast<char*>(pBlock);
    WinSendMsg(hwndMLE, MLM_QUERYSELTEXT, MPFROMP(pBuffer), 0);
    return size;
}

void InsertMemBuf(PCSZ pBuffer, ULONG bSelect, HWND hwndMLE) {
    ULONG lSelSize = static_cast<ULONG>(std::strlen(pBuffer));
    LONG lLoSel = 0, lHiSel = 0;
    if (bSelect)
        GetSelIPT(lLoSel, lHiSel, hwndMLE);

    if (lSelSize > cbInsertPiece) {
        PVOID pInsertBuf = NULL;
        // Without the scratch block the text still goes in whole, in one insert.
        if (DosAllocMem(&pInsertBuf, cbInsertScratch, PAG_COMMIT | PAG_READ | PAG_WRITE) ==
            NO_ERROR) {
            while (lSelSize > cbInsertPiece) {
                std::memcpy(pInsertBuf, pBuffer, cbInsertPiece);
                WinSendMsg(hwndMLE, MLM_INSERT, MPFROMP(pInsertBuf), 0);
                lSelSize -= cbInsertPiece;
                pBuffer += cbInsertPiece;
            }
            DosFreeMem(pInsertBuf);
        }
    }
    WinSendMsg(hwndMLE, MLM_INSERT, MPFROMP(pBuffer), 0);

    if (bSelect) {
        lHiSel = LONGFROMMR(WinSendMsg(hwndMLE, MLM_QUERYSEL, MPFROMLONG(MLFQS_CURSORSEL), 0));
        WinSendMsg(hwndMLE, MLM_SETSEL, MPFROMLONG(lLoSel), MPFROMLONG(lHiSel));
    }
}
