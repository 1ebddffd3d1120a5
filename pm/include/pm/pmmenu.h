// Menus and accelerator tables: WC_MENU with its items and messages, pop-up menus, and the
// menu and accelerator resources a program declares.
#pragma once

#include "pm/pmres.h"
#include "pm/pmtypes.h"
#include "pm/pmwin.h"

#include <cstddef>

inline constexpr PCSZ WC_MENU = "#4";

// --- menu window styles ----------------------------------------------------------------------
inline constexpr ULONG MS_ACTIONBAR = 0x00000001; // items side by side: a frame's action bar

// --- item styles -------------------------------------------------------------------------------
inline constexpr USHORT MIS_TEXT = 0x0001;
inline constexpr USHORT MIS_SEPARATOR = 0x0004;
inline constexpr USHORT MIS_SUBMENU = 0x0010;
inline constexpr USHORT MIS_SYSCOMMAND = 0x0040; // chosen, it sends WM_SYSCOMMAND, not WM_COMMAND
inline constexpr USHORT MIS_STATIC = 0x0100;     // shown, never selected
inline constexpr USHORT MIS_SINGLE = 0x2000;     // a text item with no other style bit

// --- item attributes ---------------------------------------------------------------------------
inline constexpr USHORT MIA_CHECKED = 0x2000;
inline constexpr USHORT MIA_DISABLED = 0x4000;

// Positions in MENUITEM.iPosition and the results of position queries.
inline constexpr SHORT MIT_END = -1;   // insert at the end
inline constexpr SHORT MIT_NONE = -1;  // no such item, no selection
inline constexpr SHORT MIT_ERROR = -1; // the message failed
inline constexpr SHORT MIT_FIRST = -2;
inline constexpr SHORT MIT_LAST = -3;

// The byte between an item's text and the accelerator text the menu shows right-aligned.
inline constexpr char MENU_ACCEL_SEPARATOR = '\x08';

// An item as MM_INSERTITEM takes it (mp1 = PMENUITEM, mp2 = the text) and MM_QUERYITEM fills it.
struct MENUITEM {
    SHORT iPosition;
    USHORT afStyle;
    USHORT afAttribute;
    USHORT id;
    HWND hwndSubMenu; // the submenu, a WC_MENU window, for MIS_SUBMENU
    ULONG hItem;      // the application's own value for the item
};
using PMENUITEM = MENUITEM*;

// --- menu messages -----------------------------------------------------------------------------
// Items are named by id in mp1's low half; where a message has the include-submenus flag in
// mp1's high half (TRUE), an item not in this menu is looked for in its submenus, depth first.
//   MM_INSERTITEM          mp1 = PMENUITEM, mp2 = text. Returns the new position or MIT_ERROR.
//   MM_DELETEITEM          mp1 = (id, include-submenus). Destroys the item and its submenu;
//                          returns the items left.
//   MM_QUERYITEM           mp1 = (id, include-submenus), mp2 = PMENUITEM. TRUE when found.
//   MM_QUERYITEMCOUNT      returns the number of items.
//   MM_STARTMENUMODE       mp1 = (TRUE to open the first title's pull-down, 0): menu mode on
//                          this action bar as by keyboard, its first title selected.
//   MM_ENDMENUMODE         mp1 = TRUE dismisses the menu (pmwin.h has the number).
//   MM_SELECTITEM          mp1 = (id, FALSE): highlights the item of this menu and tells the
//                          owner WM_MENUSELECT; MIT_NONE clears the highlight. FALSE for an
//                          item that cannot be highlighted (a separator, a static item).
//   MM_QUERYSELITEMID      mp1 = (0, include-submenus): the selected item's id, or MIT_NONE.
//   MM_QUERYITEMTEXT       mp1 = (id, buffer size), mp2 = buffer. Returns the bytes copied,
//                          cut to fit with the zero. Submenus are searched too.
//   MM_QUERYITEMTEXTLENGTH mp1 = id: the text's length. Submenus are searched too.
//   MM_SETITEMTEXT         mp1 = id, mp2 = the new text. TRUE when the item exists.
//   MM_ITEMPOSITIONFROMID  mp1 = (id, include-submenus): its position in its menu.
//   MM_ITEMIDFROMPOSITION  mp1 = position: the id there, or MIT_ERROR.
//   MM_QUERYITEMATTR       mp1 = (id, include-submenus), mp2 = the attribute mask: the
//                          item's attributes within the mask.
//   MM_SETITEMATTR         mp1 = (id, include-submenus), mp2 = (mask, values): the bits of
//                          the mask are set to those of the values. TRUE when found.
//   MM_ISITEMVALID         mp1 = (id, include-submenus): TRUE when it exists and is enabled.
//   MM_QUERYITEMRECT       mp1 = (id, include-submenus), mp2 = PRECTL: the item's rectangle in
//                          the coordinates of the menu that holds it.
inline constexpr ULONG MM_INSERTITEM = 0x0180;
inline constexpr ULONG MM_DELETEITEM = 0x0181;
inline constexpr ULONG MM_QUERYITEM = 0x0182;
inline constexpr ULONG MM_QUERYITEMCOUNT = 0x0184;
inline constexpr ULONG MM_STARTMENUMODE = 0x0185;
inline constexpr ULONG MM_SELECTITEM = 0x0189;
inline constexpr ULONG MM_QUERYSELITEMID = 0x018A;
inline constexpr ULONG MM_QUERYITEMTEXT = 0x018B;
inline constexpr ULONG MM_QUERYITEMTEXTLENGTH = 0x018C;
inline constexpr ULONG MM_SETITEMTEXT = 0x018E;
inline constexpr ULONG MM_ITEMPOSITIONFROMID = 0x018F;
inline constexpr ULONG MM_ITEMIDFROMPOSITION = 0x0190;
inline constexpr ULONG MM_QUERYITEMATTR = 0x0191;
inline constexpr ULONG MM_SETITEMATTR = 0x0192;
inline constexpr ULONG MM_ISITEMVALID = 0x0193;
inline constexpr ULONG MM_QUERYITEMRECT = 0x0194;

// Messages a menu sends to its owner (numbers in pmwin.h):
//   WM_INITMENU    mp1 = the menu's id, mp2 = the menu window: sent before it shows.
//   WM_MENUSELECT  mp1 = (item id, TRUE when the item is being chosen), mp2 = the menu window:
//                  sent whenever the selection moves, and once more as an item is chosen.
//   WM_MENUEND     mp1 = the menu's id, mp2 = the menu window: it closed.
//   WM_COMMAND     mp1 = the item's id, mp2 = (CMDSRC_MENU, TRUE when the pointer chose it):
//                  posted once menu mode has ended (WM_SYSCOMMAND for MIS_SYSCOMMAND items).

// --- the menu resource (RT_MENU) ---------------------------------------------------------------
struct PMMENU;

// One item: `pszText` may mark a mnemonic with "~" and carry an accelerator text behind the
// byte 0x08; `pSubmenu` is the menu that a MIS_SUBMENU item opens.
struct PMMENUENTRY {
    USHORT id;
    PCSZ pszText;
    USHORT afStyle;
    USHORT afAttribute;
    const PMMENU* pSubmenu;
};

struct PMMENU {
    ULONG cItems;
    const PMMENUENTRY* aItems;
};

// A menu of every entry of an array: static const PMMENU mnuEdit = PmMenuOf(aEditItems);
template <std::size_t N>
constexpr PMMENU PmMenuOf(const PMMENUENTRY (&aItems)[N]) {
    return {static_cast<ULONG>(N), aItems};
}

template <>
struct PmResourceType<PMMENU> {
    static constexpr ULONG value = RT_MENU;
};

// Makes the menu resource `idMenu` of module hmod (NULLHANDLE: the program's own). For a frame
// it becomes the frame's action bar (FID_MENU, MS_ACTIONBAR) and replaces the frame's old
// one; send the frame WM_UPDATEFRAME(FCF_MENU) to lay it out. For any other window it is a
// hidden pop-up menu with that window as owner and `idMenu` as id, ready for WinPopupMenu.
// NULLHANDLE with PMERR_RESOURCE_NOT_FOUND when there is no such menu.
HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, ULONG idMenu);

// --- pop-up menus ------------------------------------------------------------------------------
inline constexpr ULONG PU_HCONSTRAIN = 0x0002; // kept within the screen across
inline constexpr ULONG PU_VCONSTRAIN = 0x0004; // kept within the screen up and down
inline constexpr ULONG PU_NONE = 0x0000;
inline constexpr ULONG PU_MOUSEBUTTON1DOWN = 0x0008; // button 1 is down as the menu opens
inline constexpr ULONG PU_SELECTITEM = 0x0020;       // idItem starts selected
inline constexpr ULONG PU_MOUSEBUTTON1 = 0x0040;     // button 1 works the menu
inline constexpr ULONG PU_MOUSEBUTTON2 = 0x0080;
inline constexpr ULONG PU_MOUSEBUTTON3 = 0x0100;
inline constexpr ULONG PU_KEYBOARD = 0x0200; // the keyboard works the menu

// Shows hwndMenu with its top left corner at (x, y) of hwndParent (HWND_DESKTOP or any
// window) and runs menu mode on it; its messages and its command go to hwndOwner. idItem 0
// with no PU_SELECTITEM leaves every item unselected. Returns at once; the command arrives
// later as a posted WM_COMMAND.
//
// A pop-up that WinLoadMenu made lives until the program loads the same menu resource for the
// same owner again, which destroys the old one once it is out of menu mode (the next load of
// any pop-up also destroys those whose owner is gone). So a program that loads its pop-up
// anew for every request keeps one window of it at a time, and one that keeps the handle may
// show it again and again.
BOOL WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem,
                  ULONG fs);

// --- accelerator tables ------------------------------------------------------------------------
inline constexpr USHORT AF_CHAR = 0x0001;       // key is a character (ASCII letters either case)
inline constexpr USHORT AF_VIRTUALKEY = 0x0002; // key is a VK_ code
inline constexpr USHORT AF_SCANCODE = 0x0004;   // key is a scan code
inline constexpr USHORT AF_SHIFT = 0x0008;
inline constexpr USHORT AF_CONTROL = 0x0010;
inline constexpr USHORT AF_ALT = 0x0020;
inline constexpr USHORT AF_SYSCOMMAND = 0x0100; // sends WM_SYSCOMMAND, not WM_COMMAND
inline constexpr USHORT AF_HELP = 0x0200;       // sends WM_HELP

// A handle that names no accelerator table of this System.
inline constexpr ERRORID PMERR_INVALID_HACCEL = 0x1401;

struct ACCEL {
    USHORT fs;
    USHORT key;
    USHORT cmd;
};

// The accelerator table resource (RT_ACCELTABLE).
struct PMACCELTABLE {
    ULONG cAccel;
    ULONG codepage;
    const ACCEL* aAccel;
};

template <std::size_t N>
constexpr PMACCELTABLE PmAccelTableOf(ULONG codepage, const ACCEL (&aAccel)[N]) {
    return {static_cast<ULONG>(N), codepage, aAccel};
}

template <>
struct PmResourceType<PMACCELTABLE> {
    static constexpr ULONG value = RT_ACCELTABLE;
};

// Makes a table from accelerator resource idAccelTable; NULLHANDLE (PMERR_RESOURCE_NOT_FOUND)
// when there is none. Destroy it with WinDestroyAccelTable unless a window holds it.
HACCEL WinLoadAccelTable(HAB hab, HMODULE hmod, ULONG idAccelTable);
BOOL WinDestroyAccelTable(HACCEL haccel);
// Copies up to cbCopyMax bytes of the table: a USHORT count, a USHORT code page, then the
// entries as ACCEL. Returns the bytes the whole table needs (cbCopyMax 0: only that).
ULONG WinCopyAccelTable(HACCEL haccel, PVOID pAccelTable, ULONG cbCopyMax);
// The table of frame window hwndFrame (NULLHANDLE: the queue's own). A frame destroys its
// table with itself; the table it had before is the caller's again.
BOOL WinSetAccelTable(HAB hab, HACCEL haccel, HWND hwndFrame);
HACCEL WinQueryAccelTable(HAB hab, HWND hwndFrame);
// When the key message *pqmsg matches an entry of haccel (NULLHANDLE: the table of hwnd's
// frame), rewrites it into the entry's WM_COMMAND / WM_SYSCOMMAND / WM_HELP for hwnd, with
// mp2 = (CMDSRC_ACCELERATOR, FALSE), and returns TRUE.
BOOL WinTranslateAccel(HAB hab, HWND hwnd, HACCEL haccel, PQMSG pqmsg);
