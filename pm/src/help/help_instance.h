// A help instance: what WinCreateHelpInstance read, kept on the instance's object window.
#pragma once

#include "core/control_state.h"
#include "help/help_library.h"
#include "help/help_navigator.h"
#include "help/help_table.h"

#include <string>
#include <vector>

namespace pm::help {

struct HelpInstance : ControlState {
    HAB hab = NULLHANDLE;
    std::string window_title;   // HELPINIT's pszHelpWindowTitle
    bool show_panel_id = false; // fShowPanelId: the title shows the panel's id
    std::string library_name;   // the file name, also the key of the window's placement
    HelpTable table;
    HelpLibrary library;          // the program's panels, then the using-help panels
    std::vector<HWND> frames;     // the frames associated with this instance
    HWND help_frame = NULLHANDLE; // the help window while it exists
};

// The instance behind a handle from WinCreateHelpInstance, or nullptr.
HelpInstance* help_instance(HWND hwnd);
// Every live instance's handle (each is an object window).
std::vector<HWND> help_instances();

// The window class of instances; registered by WinCreateHelpInstance.
inline constexpr PCSZ kHelpInstanceClass = "#HelpInstance";
MRESULT EXPENTRY help_instance_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Shows the help window of `instance` at `place` (making the window when there is none) and
// activates it. Returns 0, or HMERR_PANEL_NOT_FOUND for a panel the library lacks.
ULONG show_help(HWND instance, Place place);
// Closes the help window, keeping its size and place in the profile.
void dismiss_help(HWND instance);

} // namespace pm::help
