// Small pieces every control of pm uses.
#include "controls/control_support.h"

#include "core/control_state.h"
#include "look/look.h"

#include <algorithm>
#include <vector>

namespace pm::controls {

// Gives the controls their shared owner notifications, colours, focus handling, group search and
// text and rectangle queries, asking the window anew on each call. The short notify_owner goes
// through the long one, and control_colors gets both its colours from pres_rgb. Notifying the
// owner or moving the focus can run code that destroys the control, so callers must not rely on
// its state afterwards.
MRESULT notify_owner(HWND hwnd, USHORT code) {
    return notify_owner(hwnd, code, MPFROMHWND(hwnd));
}

MRESULT notify_owner(HWND hwnd, USHORT code, MPARAM mp2) {
    const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    if (owner == NULLHANDLE)
        return nullptr; // a control without an owner tells nobody, and sets no error
    const USHORT id = WinQueryWindowUShort(hwnd, QWS_ID);
    return WinSendMsg(owner, WM_CONTROL, MPFROM2SHORT(id, code), mp2);
}

LONG pres_rgb(HWND hwnd, ULONG pp, LONG fallback) {
    ULONG value = 0;
    ULONG found = 0;
    // Any size but that of a full ULONG counts as no colour set.
    if (WinQueryPresParam(hwnd, pp, 0, &found, sizeof value, &value, 0) != sizeof value)
        return fallback;
    // Keeps the low 24 bits: 0xFF112233 becomes 0x112233.
    return static_cast<LONG>(value & 0xFFFFFF);
}

ControlColors control_colors(HWND hwnd, LONG default_back) {
    const LONG fore = WinIsWindowEnabled(hwnd)
                          ? pres_rgb(hwnd, PP_FOREGROUNDCOLOR, look::kWindowText)
                          : pres_rgb(hwnd, PP_DISABLEDFOREGROUNDCOLOR, look::kDisabledText);
    return {fore, pres_rgb(hwnd, PP_BACKGROUNDCOLOR, default_back)};
}

bool focus_and_capture(HWND hwnd) {
    WinSetFocus(HWND_DESKTOP, hwnd);
    if (!control_state(hwnd))
        return false;
    WinSetCapture(HWND_DESKTOP, hwnd);
    return true;
}

std::vector<HWND> group_of(const std::vector<HWND>& windows, HWND from) {
    const auto starts_group = [](HWND hwnd) {
        return (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_GROUP) != 0;
    };
    const auto at = std::find(windows.begin(), windows.end(), from);
    if (at == windows.end())
        return {};
    auto first = at;
    while (first != windows.begin() && !starts_group(*first))
        --first;
    // Starts after `from`, so its own WS_GROUP doesn't end the group. With A and C carrying
    // WS_GROUP in A B C D, B gives {A, B} and C gives {C, D}.
    auto last = at + 1;
    while (last != windows.end() && !starts_group(*last))
        ++last;
    return {first, last};
}

std::string window_text(HWND hwnd) {
    const LONG length = WinQueryWindowTextLength(hwnd);
    if (length <= 0)
        return {};
    // One byte more than the text, for the terminating zero.
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    const LONG got = WinQueryWindowText(hwnd, static_cast<LONG>(buffer.size()), buffer.data());
    return std::string(buffer.data(), static_cast<std::size_t>(got > 0 ? got : 0));
}

RECTL window_rect(HWND hwnd) {
    // Zeroed first, so a failed query yields an empty rectangle.
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    return r;
}

} // namespace pm::controls
