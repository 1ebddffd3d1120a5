// Context help: the watch on associated frames, the context's panel and the F1 key.
#include "help/context_help.h"

#include "help/help_instance.h"
#include "help/help_service.h"
#include "help/using_help.h"
#include "pm/pmframe.h"
#include "pm/pmhelp.h"
#include "pm/pmwin.h"

namespace pm::help {

namespace {

// Turns F1 and other help requests into a panel chosen from the current context. filter_help_key
// rewrites the key as WM_HELP before dispatch, watch_proc catches that message on an associated
// frame, and context_panel picks the panel from the recorded menu item, the focus and the active
// window. The menu item and the replaced window procedures are kept in the shared HelpService, so
// a frame must be watched before a selection in its menu can count.
USHORT window_id(HWND hwnd) {
    return WinQueryWindowUShort(hwnd, QWS_ID);
}

// The top-level window that hwnd is or lies in.
HWND top_level_of(HWND hwnd) {
    const HWND desktop = WinQueryDesktopWindow(NULLHANDLE, 0);
    for (HWND parent = WinQueryWindow(hwnd, QW_PARENT); parent != NULLHANDLE && parent != desktop;
         parent = WinQueryWindow(hwnd, QW_PARENT))
        hwnd = parent;
    return hwnd;
}

// The first of hwnd, its owners and their top-level windows that has a row.
HWND window_with_row(const HelpInstance& instance, HWND hwnd) {
    // The limit of 64 steps ends the search even if the owners form a cycle.
    for (int depth = 0; hwnd != NULLHANDLE && depth < 64; ++depth) {
        if (instance.table.row(window_id(hwnd)))
            return hwnd;
        const HWND owner = WinQueryWindow(hwnd, QW_OWNER);
        // The owner is tried first. A window without one jumps to its top-level window, whose own
        // owner comes next, and a top-level window without an owner ends the search. An unowned
        // control in a dialog owned by a frame gives control, dialog, frame.
        const HWND top = top_level_of(hwnd);
        if (owner != NULLHANDLE)
            hwnd = owner;
        else
            hwnd = top == hwnd ? NULLHANDLE : top;
    }
    return NULLHANDLE;
}

MRESULT on_help(HWND frame, PFNWP original, MPARAM mp1, MPARAM mp2) {
    const HWND instance_window = WinQueryHelpInstance(frame);
    const HelpInstance* instance = help_instance(instance_window);
    if (!instance)
        return original(frame, WM_HELP, mp1, mp2);
    // Chosen before menu mode ends, since a WM_MENUEND reaching watch_proc clears the item that
    // context_panel looks at first.
    const USHORT panel = context_panel(*instance, frame);
    // Help for a menu item ends menu mode, so that the help window takes the keyboard.
    WinSendMsg(WinQueryFocus(HWND_DESKTOP), MM_ENDMENUMODE, MPFROMLONG(TRUE), nullptr);
    if (panel)
        show_help(instance_window, {View::Panel, panel});
    return nullptr;
}

MRESULT EXPENTRY watch_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    HelpService& service = help_service();
    const PFNWP original = service.original_proc(hwnd);
    // One procedure serves frame and client. A window with an FID_CLIENT child is the frame, and
    // for any other the parent is, so both record the menu item under the same handle.
    const bool is_frame = WinWindowFromID(hwnd, FID_CLIENT) != NULLHANDLE;
    const HWND frame = is_frame ? hwnd : WinQueryWindow(hwnd, QW_PARENT);
    switch (msg) {
    case WM_MENUSELECT: service.set_menu_item(frame, static_cast<USHORT>(SHORT1FROMMP(mp1))); break;
    case WM_MENUEND: service.set_menu_item(frame, 0); break;
    case WM_HELP:
        if (is_frame)
            return on_help(hwnd, original, mp1, mp2);
        break;
    case WM_DESTROY: {
        // The entry is forgotten only after the original procedure returns, so that messages
        // arriving while it handles WM_DESTROY still find the procedure to call.
        const MRESULT result = original(hwnd, msg, mp1, mp2);
        service.forget(hwnd);
        return result;
    }
    }
    return original(hwnd, msg, mp1, mp2);
}

void watch(HWND hwnd) {
    HelpService& service = help_service();
    // Subclassing a window twice would record watch_proc as its own original, and it would then
    // call itself without end.
    if (hwnd == NULLHANDLE || service.original_proc(hwnd))
        return;
    if (const PFNWP original = WinSubclassWindow(hwnd, watch_proc))
        service.remember(hwnd, original);
}

} // namespace

void watch_frame(HWND frame) {
    watch(frame);
    watch(WinWindowFromID(frame, FID_CLIENT));
}

HWND active_listed_window(const HelpInstance& instance, HWND frame) {
    HWND active = WinQueryActiveWindow(HWND_DESKTOP);
    if (active == NULLHANDLE || active == instance.help_frame)
        active = frame;
    return window_with_row(instance, active);
}

USHORT context_panel(const HelpInstance& instance, HWND frame) {
    // An item that has no panel of its own falls through to the help for the window.
    if (const USHORT item = help_service().menu_item(frame))
        if (const USHORT panel = instance.table.item_panel(window_id(frame), item))
            return panel;
    const HWND listed = active_listed_window(instance, frame);
    if (listed == NULLHANDLE)
        return 0;
    const HWND focus = WinQueryFocus(HWND_DESKTOP);
    // The focus counts only when it is on a control inside the listed window. With the focus on
    // that window itself, elsewhere or nowhere, the extended panel answers.
    if (focus != NULLHANDLE && focus != listed && WinIsChild(focus, listed))
        return instance.table.item_panel(window_id(listed), window_id(focus));
    return instance.table.extended_panel(window_id(listed));
}

bool filter_help_key(QMSG& qmsg) {
    if (qmsg.msg != WM_CHAR)
        return false;
    const USHORT fs = CHARMSG_FS(qmsg.mp1);
    const bool f1 = (fs & KC_VIRTUALKEY) && CHARMSG_VKEY(qmsg.mp2) == VK_F1 &&
                    !(fs & (KC_SHIFT | KC_CTRL | KC_ALT));
    if (!f1)
        return false;
    if (fs & KC_KEYUP)
        return false;
    for (const HWND h : help_instances())
        if (help_instance(h)->help_frame != NULLHANDLE &&
            top_level_of(qmsg.hwnd) == help_instance(h)->help_frame) {
            show_help(h, {View::Panel, kUsingHelpPanel});
            return true;
        }
    if (WinQueryHelpInstance(qmsg.hwnd) == NULLHANDLE)
        return false;
    // The message is rewritten in place and false is returned, so the caller goes on to dispatch
    // it, now as WM_HELP.
    qmsg.msg = WM_HELP;
    qmsg.mp1 = nullptr;
    qmsg.mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
    return false;
}

} // namespace pm::help
