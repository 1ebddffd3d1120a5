// The texts and numbers of dialog items, reached by the item's id.
#include "core/api.h"
#include "pm/pmdlg.h"

#include <charconv>
#include <string>

using namespace pm;

namespace {

// The item of the dialog; PMERR_INVALID_HWND when there is none (or no such dialog).
HWND item_of(HWND dlg, ULONG id) {
    const HWND item = WinWindowFromID(dlg, id);
    return item ? item : api::fail(PMERR_INVALID_HWND, NULLHANDLE);
}

} // namespace

MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const HWND item = item_of(hwndDlg, idItem);
    // A null result can mean a missing item or the item's own zero answer; only the first sets
    // PMERR_INVALID_HWND here.
    return item ? WinSendMsg(item, msg, mp1, mp2) : nullptr;
}

LONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer) {
    const HWND item = item_of(hwndDlg, idItem);
    if (!item) {
        // Leaves a terminated, empty string for callers that read the buffer without checking the
        // returned length.
        if (pchBuffer && cchBufferMax > 0)
            pchBuffer[0] = '\0';
        return 0;
    }
    return WinQueryWindowText(item, cchBufferMax, pchBuffer);
}

BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText) {
    const HWND item = item_of(hwndDlg, idItem);
    return item ? WinSetWindowText(item, pszText) : FALSE;
}

BOOL WinQueryDlgItemShort(HWND hwndDlg, ULONG idItem, PSHORT pResult, BOOL fSigned) {
    if (!pResult)
        return api::fail(PMERR_INVALID_PARAMETER, FALSE);
    char text[16]{};
    // Missing items and empty texts both stop here, with *pResult untouched, as on every failure.
    if (WinQueryDlgItemText(hwndDlg, idItem, sizeof text, text) <= 0)
        return FALSE;
    const std::string_view digits(text);
    long value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number must fill the whole text: "12a" stops at the "a" and a leading blank or "+" fails
    // at once.
    const bool whole = error == std::errc{} && end == digits.data() + digits.size();
    // The range depends on fSigned, though both kinds are stored through a SHORT: unsigned 65535
    // passes and is stored as the bits of -1.
    const bool fits =
        fSigned ? (value >= -32768 && value <= 32767) : (value >= 0 && value <= 65535);
    if (!whole || !fits)
        return FALSE;
    *pResult = static_cast<SHORT>(value);
    return TRUE;
}

BOOL WinSetDlgItemShort(HWND hwndDlg, ULONG idItem, USHORT usValue, BOOL fSigned) {
    // The same 16 bits read two ways: 65535 is written as "-1" when signed, "65535" otherwise.
    const std::string text =
        fSigned ? std::to_string(static_cast<SHORT>(usValue)) : std::to_string(usValue);
    return WinSetDlgItemText(hwndDlg, idItem, text.c_str());
}
