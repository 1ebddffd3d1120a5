// Menu mode: one menu tree at a time takes the keyboard and the pointer until an item is
// chosen or the user leaves it; the owner hears WM_INITMENU, WM_MENUSELECT, WM_MENUEND and,
// last, the command.
#pragma once

#include "base/geometry.h"
#include "core/control_state.h"
#include "pm/pmtypes.h"

#include <vector>

namespace pm::menus {

enum class Entry { Mouse, Keyboard };

// How a menu mode was started.
struct ModeRequest {
    HWND root = NULLHANDLE;  // the action bar, the system menu's or a pop-up menu
    HWND owner = NULLHANDLE; // receives the messages and the command
    Entry entry = Entry::Mouse;
    bool popup = false;             // the root is a pop-up: it shows and hides with menu mode
    ULONG buttons = 0;              // PU_MOUSEBUTTONn bits of the buttons that work the menus
    bool keyboard = true;           // keys work the menus
    bool button_down = false;       // button 1 is down as the mode starts (drag to choose)
    Rect anchor;                    // desktop rectangle of the button that opened the root, if any
    USHORT anchor_double_click = 0; // a second press on the anchor soon after: WM_SYSCOMMAND
};

// The state of a menu mode, kept by the window that holds the focus and the pointer for it: a
// hidden child of the owner's top-level window, so that the frame stays the active window.
struct MenuMode : ControlState {
    ModeRequest request;
    std::vector<HWND> open;         // open[0] the root; each next one the submenu of the one before
    HWND focus_before = NULLHANDLE; // gets the focus back at the end
    bool button_down = false;       // a button that works the menus is held
    bool dragged = false;           // the held button has been over a pull-down's item
    bool close_on_release = false;  // the press hit the title whose pull-down is open
    bool alt_alone = false;         // Alt went down and no other key since
    bool ending = false;            // end_menu_mode is running
    ULONG started = 0;              // WinGetCurrentTime when the mode began
};

// Menu mode on an action bar: its owner hears the messages, button 1 and the keys work it.
ModeRequest action_bar_request(HWND bar, Entry entry);

// Starts menu mode (ending any other first) and returns the window that runs it, or
// NULLHANDLE. By keyboard on an action bar the first title is selected.
HWND start_menu_mode(const ModeRequest& request);
// Ends the menu mode that `tracker` runs; `restore_focus` gives the focus back to the
// window that had it (not when the focus was taken elsewhere).
enum class Focus { Restore, Leave };
void end_menu_mode(HWND tracker, Focus focus);
// Ends the menu mode now running, if any.
void end_current_menu_mode();

// Input while in menu mode, from the tracker window. Points are desktop coordinates.
void mode_on_key(HWND tracker, MenuMode& mode, USHORT fs, USHORT character, USHORT vk);
void mode_on_move(HWND tracker, MenuMode& mode, Point p);
void mode_on_press(HWND tracker, MenuMode& mode, int button, Point p);
void mode_on_release(HWND tracker, MenuMode& mode, int button, Point p);

// What keyboard menu mode does with an action bar's title: selects it, or also opens its
// pull-down.
enum class Title { Select, Open };
// Selects item `index` of the root (by keyboard) and, for Title::Open, opens its submenu.
void mode_select_title(HWND tracker, MenuMode& mode, int index, Title title);

// The window class of the menu-mode window.
inline constexpr PCSZ kTrackerClass = "PM_MenuMode";
MRESULT EXPENTRY tracker_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

} // namespace pm::menus
