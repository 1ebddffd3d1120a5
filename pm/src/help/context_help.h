// Context help: which panel F1 or a Help button asks for, from the menu item selected, the
// active dialog and the focus; and the watch on associated frames that learns those.
#pragma once

#include "pm/pmtypes.h"

namespace pm::help {

struct HelpInstance;

// Starts watching a frame that a help instance is associated with, and its client: their
// WM_MENUSELECT and WM_MENUEND say which menu item is selected, and WM_HELP reaching the frame
// (from F1, or from a BS_HELP button of a window it owns) shows the help for the context.
// Watching a frame twice changes nothing; the watch ends when the frame is destroyed.
void watch_frame(HWND frame);

// The window whose row answers for the active window: the active window, or `frame` while the
// help window itself (or nothing) is active; then up through its owners to the first with a
// row. NULLHANDLE when none has one.
HWND active_listed_window(const HelpInstance& instance, HWND frame);

// The panel for the context of `frame` (a frame the instance is associated with): the panel
// of the menu item selected in it, else the item or extended panel of the active window's
// row (the focus control's entry, else the row's extended panel), else the row of the first
// owner with one; 0 when no row applies.
USHORT context_panel(const HelpInstance& instance, HWND frame);

// The pre-dispatch look at an input message: F1 becomes WM_HELP for the focus window, which
// passes it up to the frame that the watch handles; F1 in the help window shows help on using
// help and is consumed (true).
bool filter_help_key(QMSG& qmsg);

} // namespace pm::help
