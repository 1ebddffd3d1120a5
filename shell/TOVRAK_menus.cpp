// The program's menus: the action bar of the main frame, and the pop-up menus of the text view
// and of the status line's slot and mode fields.
#include "shell/TOVRAK.h"

// An item's text and its accelerator text are joined by the byte 0x08, written as a literal of
// its own: "\x08C" would read as one hex escape.

static const USHORT idSeparator = 0xFFFF;

static const PMMENUENTRY aSlotItems[] = {
    {IDM_CLIP_1,
     "~1"
     "\x08"
     "Ctrl-1",
     MIS_SINGLE, 0, NULL},
    {IDM_CLIP_2,
     "~2"
     "\x08"
     "Ctrl-2",
     MIS_SINGLE, 0, NULL},
    {IDM_CLIP_3,
     "~3"
     "\x08"
     "Ctrl-3",
     MIS_SINGLE, 0, NULL},
    {IDM_CLIP_4,
     "~4"
     "\x08"
     "Ctrl-4",
     MIS_SINGLE, 0, NULL},
    {IDM_CLIP_5,
     "~5"
     "\x08"
     "Ctrl-5",
     MIS_SINGLE, 0, NULL},
    {IDM_CLIP_6,
     "~6"
     "\x08"
     "Ctrl-6",
     MIS_SINGLE, 0, NULL},
    {IDM_CLIP_7,
     "~7"
     "\x08"
     "Ctrl-7",
     MIS_SINGLE, 0, NULL},
    {IDM_CLIP_8,
     "~8"
     "\x08"
     "Ctrl-8",
     MIS_SINGLE, 0, NULL},
    {IDM_CLIP_9,
     "~9"
     "\x08"
     "Ctrl-9",
     MIS_SINGLE, 0, NULL},
    {IDM_CLIP_0,
     "~0"
     "\x08"
     "Ctrl-0",
     MIS_SINGLE, 0, NULL},
};
static const PMMENU mnuSlots = PmMenuOf(aSlotItems);

static const PMMENUENTRY aModeItems[] = {
    {IDM_MODE_NORMAL, "~Normal", MIS_SINGLE, 0, NULL},
    {IDM_MODE_PREPEND, "~Prepend", MIS_SINGLE, 0, NULL},
    {IDM_MODE_INSERT, "~Insert", MIS_SINGLE, 0, NULL},
    {IDM_MODE_APPEND, "~Append", MIS_SINGLE, 0, NULL},
    {idSeparator, NULL, MIS_SEPARATOR, MIA_DISABLED, NULL},
    {IDM_UPDATE_AUTO, "~Automatic update", MIS_SINGLE, 0, NULL},
    {IDM_UPDATE_USER, "~User update", MIS_SINGLE, 0, NULL},
};
static const PMMENU mnuMode = PmMenuOf(aModeItems);

static const PMMENUENTRY aClipItems[] = {
    {IDM_SELECT_CLIPBOARD, "~Select Clipboard", MIS_TEXT | MIS_SUBMENU, 0, &mnuSlots},
    {IDM_MODE_MENU, "~Mode", MIS_TEXT | MIS_SUBMENU, 0, &mnuMode},
    {idSeparator, NULL, MIS_SEPARATOR, MIA_DISABLED, NULL},
    {IDM_SAVE_TO_CLIPBOARD, "~Save to clipboard...", MIS_TEXT, 0, NULL},
    {IDM_EXIT, "~Exit...", MIS_TEXT, 0, NULL},
};
static const PMMENU mnuClip = PmMenuOf(aClipItems);

static const PMMENUENTRY aEditItems[] = {
    {IDM_UNDO,
     "~Undo"
     "\x08"
     "Alt+Backspace",
     MIS_TEXT, 0, NULL},
    {idSeparator, NULL, MIS_SEPARATOR, MIA_DISABLED, NULL},
    {IDM_CUT,
     "Cu~t"
     "\x08"
     "Shift+Del",
     MIS_TEXT, 0, NULL},
    {IDM_COPY,
     "~Copy"
     "\x08"
     "Ctrl+Ins",
     MIS_TEXT, 0, NULL},
    {IDM_PASTE,
     "~Paste"
     "\x08"
     "Shift+Ins",
     MIS_TEXT, 0, NULL},
    {IDM_CLEAR,
     "Cl~ear"
     "\x08"
     "Del",
     MIS_TEXT, 0, NULL},
    {idSeparator, NULL, MIS_SEPARATOR, MIA_DISABLED, NULL},
    {IDM_GOTO, "~Goto...", MIS_TEXT, 0, NULL},
    {IDM_FIND, "~Find...", MIS_TEXT, 0, NULL},
    {IDM_FIND_AGAIN, "~Find ~again", MIS_TEXT, 0, NULL},
    {IDM_REPLACE, "~Replace...", MIS_TEXT, 0, NULL},
    {idSeparator, NULL, MIS_SEPARATOR, MIA_DISABLED, NULL},
    {IDM_SELECT_ALL, "~Select all", MIS_TEXT, 0, NULL},
};
static const PMMENU mnuEdit = PmMenuOf(aEditItems);

static const PMMENUENTRY aOptionsItems[] = {
    {IDM_FONT, "~Font", MIS_TEXT, 0, NULL},
    {IDM_WRAP, "~Wrap", MIS_TEXT, 0, NULL},
};
static const PMMENU mnuOptions = PmMenuOf(aOptionsItems);

static const PMMENUENTRY aHelpItems[] = {
    {IDM_HELP_INDEX, "Help ~index...", MIS_TEXT, 0, NULL},
    {IDM_HELP_GENERAL, "~General help...", MIS_TEXT, 0, NULL},
    {IDM_HELP_USING, "~Using help...", MIS_TEXT, 0, NULL},
    {IDM_HELP_CONTENTS, "Help ~contents...", MIS_TEXT, 0, NULL},
    {idSeparator, NULL, MIS_SEPARATOR, MIA_DISABLED, NULL},
    {IDM_ABOUT, "~About", MIS_TEXT, 0, NULL},
};
static const PMMENU mnuHelp = PmMenuOf(aHelpItems);

static const PMMENUENTRY aActionBarItems[] = {
    {IDM_CLIP_MENU, "~Clip", MIS_TEXT | MIS_SUBMENU, 0, &mnuClip},
    {IDM_EDIT_MENU, "~Edit", MIS_TEXT | MIS_SUBMENU, 0, &mnuEdit},
    {IDM_OPTIONS_MENU, "~Options", MIS_TEXT | MIS_SUBMENU, 0, &mnuOptions},
    {IDM_HELP_MENU, "~Help", MIS_TEXT | MIS_SUBMENU, 0, &mnuHelp},
};
static const PMMENU mnuActionBar = PmMenuOf(aActionBarItems);

// The status line's slot menu: the slot items without their accelerator texts.
static const PMMENUENTRY aSlotPopupItems[] = {
    {IDM_CLIP_1, "~1", MIS_SINGLE, 0, NULL}, {IDM_CLIP_2, "~2", MIS_SINGLE, 0, NULL},
    {IDM_CLIP_3, "~3", MIS_SINGLE, 0, NULL}, {IDM_CLIP_4, "~4", MIS_SINGLE, 0, NULL},
    {IDM_CLIP_5, "~5", MIS_SINGLE, 0, NULL}, {IDM_CLIP_6, "~6", MIS_SINGLE, 0, NULL},
    {IDM_CLIP_7, "~7", MIS_SINGLE, 0, NULL}, {IDM_CLIP_8, "~8", MIS_SINGLE, 0, NULL},
    {IDM_CLIP_9, "~9", MIS_SINGLE, 0, NULL}, {IDM_CLIP_0, "~0", MIS_SINGLE, 0, NULL},
};
static const PMMENU mnuSlotPopup = PmMenuOf(aSlotPopupItems);

static const PmResource resActionBar(NULLHANDLE, ID_MAINWND, &mnuActionBar);
// The view's pop-up offers exactly the Edit submenu's commands.
static const PmResource resViewPopup(NULLHANDLE, ID_POPUPMENU, &mnuEdit);
static const PmResource resSlotPopup(NULLHANDLE, IDM_SELECT_CLIPBOARD, &mnuSlotPopup);
static const PmResource resModePopup(NULLHANDLE, IDM_MODE_MENU, &mnuMode);

// Copy, Paste and Cut by their keys, and the slots by Ctrl and a digit. Undo (Alt+Backspace)
// and Clear (Del) reach the view as ordinary keys. Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+A, the keys
// every Linux user presses first, do what Ctrl+Ins, Shift+Del, Shift+Ins and Select all do; the
// menus go on showing the keys above.
static const ACCEL aAccelMain[] = {
    {AF_VIRTUALKEY | AF_CONTROL, VK_INSERT, IDM_COPY},
    {AF_VIRTUALKEY | AF_SHIFT, VK_INSERT, IDM_PASTE},
    {AF_VIRTUALKEY | AF_SHIFT, VK_DELETE, IDM_CUT},
    {AF_CHAR | AF_CONTROL, '1', IDM_CLIP_1},
    {AF_CHAR | AF_CONTROL, '2', IDM_CLIP_2},
    {AF_CHAR | AF_CONTROL, '3', IDM_CLIP_3},
    {AF_CHAR | AF_CONTROL, '4', IDM_CLIP_4},
    {AF_CHAR | AF_CONTROL, '5', IDM_CLIP_5},
    {AF_CHAR | AF_CONTROL, '6', IDM_CLIP_6},
    {AF_CHAR | AF_CONTROL, '7', IDM_CLIP_7},
    {AF_CHAR | AF_CONTROL, '8', IDM_CLIP_8},
    {AF_CHAR | AF_CONTROL, '9', IDM_CLIP_9},
    {AF_CHAR | AF_CONTROL, '0', IDM_CLIP_0},
    {AF_CHAR | AF_CONTROL, 'c', IDM_COPY},
    {AF_CHAR | AF_CONTROL, 'x', IDM_CUT},
    {AF_CHAR | AF_CONTROL, 'v', IDM_PASTE},
    {AF_CHAR | AF_CONTROL, 'a', IDM_SELECT_ALL},
};
// Code page 437, as every menu and dialog of the program is declared.
static const PMACCELTABLE accMain = PmAccelTableOf(437, aAccelMain);
static const PmResource resAccelMain(NULLHANDLE, ID_MAINWND, &accMain);
