// WinStoreWindowPos / WinRestoreWindowPos: a frame's placement kept in the user profile.
#include "core/api.h"
#include "pm/pmframe.h"
#include "pm/pmshl.h"
#include "pm/pmwin.h"
#include "profile/profiles.h"
#include "profile/window_placement.h"

#include <algorithm>
#include <string>

using pm::WindowPlacement;
using pm::WindowState;
using pm::api::fail;

namespace {

// The restore words are 16-bit; a frame left of or below the screen has a negative origin.
LONG restore_word(HWND hwnd, LONG index) {
    return static_cast<SHORT>(WinQueryWindowUShort(hwnd, index));
}

std::optional<WindowPlacement> placement_of(HWND hwnd) {
    SWP swp{};
    if (!WinQueryWindowPos(hwnd, &swp))
        return std::nullopt;
    WindowPlacement p{.x = swp.x, .y = swp.y, .cx = swp.cx, .cy = swp.cy};
    if (swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE)) {
        p.state = (swp.fl & SWP_MAXIMIZE) ? WindowState::Maximized : WindowState::Minimized;
        const LONG cx = restore_word(hwnd, QWS_CXRESTORE);
        const LONG cy = restore_word(hwnd, QWS_CYRESTORE);
        // A frame made minimised or maximised has never had a normal rectangle: it keeps
        // the one it has.
        if (cx > 0 && cy > 0)
            p = {.state = p.state,
                 .x = restore_word(hwnd, QWS_XRESTORE),
                 .y = restore_word(hwnd, QWS_YRESTORE),
                 .cx = cx,
                 .cy = cy};
    }
    return p;
}

// Held to [low, high], with low winning where a tiny screen makes high the smaller.
LONG held_to(LONG value, LONG low, LONG high) {
    return std::max(low, std::min(value, high));
}

// A stored placement fitted to the screen as it is now, which may be smaller than the one it
// was stored on (or the record edited by hand): at least the frame's smallest tracking size,
// at most the screen, and with its top edge on the screen and a corner of the smallest
// tracking size inside it, so that the title bar can be reached to move the frame.
WindowPlacement kept_on_screen(HWND hwnd, WindowPlacement p) {
    const LONG cx_screen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    const LONG cy_screen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    POINTL min_size{1, 1};
    POINTL max_size{cx_screen, cy_screen};
    TRACKINFO info{};
    if (WinSendMsg(hwnd, WM_QUERYTRACKINFO, MPFROMLONG(LONG(TF_MOVE)), &info)) {
        min_size = info.ptlMinTrackSize;
        max_size = {std::min(max_size.x, info.ptlMaxTrackSize.x),
                    std::min(max_size.y, info.ptlMaxTrackSize.y)};
    }
    p.cx = held_to(p.cx, min_size.x, max_size.x);
    p.cy = held_to(p.cy, min_size.y, max_size.y);
    p.x = held_to(p.x, min_size.x - p.cx, cx_screen - min_size.x);
    p.y = held_to(p.y, min_size.y - p.cy, cy_screen - p.cy);
    return p;
}

// Puts the frame in its normal state at the stored rectangle, then into the stored state,
// shown and active. The rectangle is set first so that a maximised or minimised frame
// restores to it later.
BOOL apply(HWND hwnd, const WindowPlacement& p) {
    SWP now{};
    if (!WinQueryWindowPos(hwnd, &now))
        return FALSE;
    if ((now.fl & (SWP_MINIMIZE | SWP_MAXIMIZE)) &&
        !WinSetWindowPos(hwnd, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE))
        return FALSE;
    constexpr ULONG kShow = SWP_SHOW | SWP_ACTIVATE;
    switch (p.state) {
    case WindowState::Normal:
        return WinSetWindowPos(hwnd, HWND_TOP, p.x, p.y, p.cx, p.cy,
                               SWP_SIZE | SWP_MOVE | SWP_ZORDER | kShow);
    case WindowState::Minimized:
    case WindowState::Maximized:
        if (!WinSetWindowPos(hwnd, NULLHANDLE, p.x, p.y, p.cx, p.cy, SWP_SIZE | SWP_MOVE))
            return FALSE;
        return WinSetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0,
                               (p.state == WindowState::Maximized ? SWP_MAXIMIZE : SWP_MINIMIZE) |
                                   SWP_ZORDER | kShow);
    }
    return FALSE;
}

// Names checked before the frame, so that a bad call changes nothing.
bool names_given(PCSZ app, PCSZ key) {
    if (!app || !*app)
        return fail(PMERR_INVALID_APP_NAME, false);
    if (!key || !*key)
        return fail(PMERR_INVALID_KEY, false);
    return true;
}

} // namespace

BOOL WinStoreWindowPos(PCSZ pszApp, PCSZ pszKey, HWND hwnd) {
    pm::Core* core = pm::api::core();
    if (!core || !names_given(pszApp, pszKey))
        return FALSE;
    const std::optional<WindowPlacement> placement = placement_of(hwnd);
    if (!placement)
        return FALSE;
    std::string record = encode_placement(*placement);
    record += '\0'; // stored as a string, as PrfWriteProfileString stores one
    return pm::api::to_bool(
        core->service<pm::Profiles>().write(HINI_USERPROFILE, pszApp, pszKey, record));
}

BOOL WinRestoreWindowPos(PCSZ pszApp, PCSZ pszKey, HWND hwnd) {
    pm::Core* core = pm::api::core();
    if (!core || !names_given(pszApp, pszKey))
        return FALSE;
    if (!pm::api::window(hwnd))
        return FALSE;
    const pm::Result<std::string> stored =
        core->service<pm::Profiles>().query(HINI_USERPROFILE, pszApp, pszKey);
    if (!stored)
        return fail(stored.error(), FALSE);
    const std::optional<WindowPlacement> placement = pm::decode_placement(stored.value().c_str());
    if (!placement)
        return fail(PMERR_INI_READ_FAILED, FALSE);
    return apply(hwnd, kept_on_screen(hwnd, *placement));
}
