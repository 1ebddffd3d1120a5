// The main frame's replacement procedure: the status line as one more frame control, laid out
// as a strip taken off the bottom of the client.
#include "shell/TOVRAK.h"

// The index of the first of the `itemCount` records whose window is `hwnd`, or `itemCount`.
static USHORT FindRecord(const SWP* pswp, USHORT itemCount, HWND hwnd) {
    USHORT item = 0;
    while (item < itemCount && pswp[item].hwnd != hwnd)
        item++;
    return item;
}

// The frame's own records first; the status line's goes right behind them, as high as the
// min/max control, where the client's bottom edge was, with the client's width and flags.
static MRESULT FormatFrame(HWND hwnd, PFNWP oldFrameProc, MPARAM mp1, MPARAM mp2) {
    USHORT itemCount = SHORT1FROMMR(oldFrameProc(hwnd, WM_FORMATFRAME, mp1, mp2));
    PSWP pswp = static_cast<PSWP>(PVOIDFROMMP(mp1));
    USHORT itemClient = FindRecord(pswp, itemCount, WinWindowFromID(hwndFrame, FID_CLIENT));
    USHORT itemMinMax = FindRecord(pswp, itemCount, WinWindowFromID(hwndFrame, FID_MINMAX));
    // Without either record there is nothing to lay the status line out from.
    if (itemClient == itemCount || itemMinMax == itemCount)
        return MRFROMSHORT(itemCount);

    USHORT itemStatus = itemCount;
    SWP& swpClient = pswp[itemClient];
    pswp[itemStatus] = SWP{.fl = swpClient.fl,
                           .cy = pswp[itemMinMax].cy,
                           .cx = swpClient.cx,
                           .y = swpClient.y,
                           .x = swpClient.x,
                           .hwndInsertBehind = NULLHANDLE,
                           .hwnd = hwndStatus,
                           .ulReserved1 = 0,
                           .ulReserved2 = 0};
    swpClient.cy -= pswp[itemStatus].cy;
    swpClient.y += pswp[itemStatus].cy;
    return MRFROMSHORT(static_cast<USHORT>(itemCount + 1));
}

MRESULT EXPENTRY NewFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    PFNWP oldFrameProc = reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWL_USER));
    switch (msg) {
    // Room for the status line's record in the layout array.
    case WM_QUERYFRAMECTLCOUNT:
        return MRFROMSHORT(
            static_cast<USHORT>(SHORT1FROMMR(oldFrameProc(hwnd, msg, mp1, mp2)) + 1));
    case WM_FORMATFRAME: return FormatFrame(hwnd, oldFrameProc, mp1, mp2);
    }
    return oldFrameProc(hwnd, msg, mp1, mp2);
}
