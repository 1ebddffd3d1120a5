// The help instance's window procedure: the HM_ messages that bring up panels and views.
#include "help/help_instance.h"

#include "help/context_help.h"
#include "help/using_help.h"
#include "pm/pmhelp.h"
#include "pm/pmwin.h"

namespace pm::help {

namespace {

// Serves the object window that stands for a help instance. Its HM_ messages are turned into a
// Place for show_help, whose code goes back to the sender as the message result. The state hangs
// on the window as its control state, and help_instance recovers it from the handle. Other
// messages, and WM_DESTROY after the help window is dismissed, go on to the default procedure.
MRESULT result(ULONG code) {
    return MRFROMLONG(static_cast<LONG>(code));
}

MRESULT on_display_help(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    // Only panels named by resource id are accepted.
    if (ULONGFROMMP(mp2) != HM_RESOURCEID)
        return result(HMERR_INVALID_PARAMETER);
    const ULONG id = ULONGFROMMP(mp1);
    return result(show_help(hwnd, {View::Panel, id == 0 ? kUsingHelpPanel : id}));
}

MRESULT on_ext_help(HWND hwnd) {
    const HelpInstance& instance = *help_instance(hwnd);
    // The first associated frame stands in while the help window, or nothing, is active. With no
    // frames at all, the active window alone can still supply a row.
    const HWND frame = instance.frames.empty() ? NULLHANDLE : instance.frames.front();
    const HWND listed = active_listed_window(instance, frame);
    const USHORT panel =
        listed ? instance.table.extended_panel(WinQueryWindowUShort(listed, QWS_ID)) : 0;
    return result(panel ? show_help(hwnd, {View::Panel, panel}) : HMERR_NO_HELP_FOR_WINDOW);
}

} // namespace

HelpInstance* help_instance(HWND hwnd) {
    return control_state_as<HelpInstance>(hwnd);
}

std::vector<HWND> help_instances() {
    std::vector<HWND> out;
    for (HWND w = WinQueryWindow(HWND_OBJECT, QW_TOP); w != NULLHANDLE;
         w = WinQueryWindow(w, QW_NEXT))
        if (help_instance(w))
            out.push_back(w);
    return out;
}

MRESULT EXPENTRY help_instance_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case HM_DISPLAY_HELP: return on_display_help(hwnd, mp1, mp2);
    case HM_EXT_HELP: return on_ext_help(hwnd);
    case HM_HELP_INDEX: return result(show_help(hwnd, {View::Index, 0}));
    case HM_HELP_CONTENTS: return result(show_help(hwnd, {View::Contents, 0}));
    case HM_KEYS_HELP: return result(show_help(hwnd, {View::Panel, kHelpKeysPanel}));
    case HM_DISMISS_WINDOW: dismiss_help(hwnd); return result(0);
    case WM_DESTROY: dismiss_help(hwnd); break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace pm::help
