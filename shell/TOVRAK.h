// Shared state and identifiers of the program: the globals every module reads and the ids that
// the resources and the code agree on.
#pragma once

#include "pm/pm.h"

// --- commands (WM_COMMAND) ---------------------------------------------------------------
inline constexpr ULONG IDM_CLIP_MENU = 100;
inline constexpr ULONG IDM_CLIP_1 = 101;
inline constexpr ULONG IDM_CLIP_2 = 102;
inline constexpr ULONG IDM_CLIP_3 = 103;
inline constexpr ULONG IDM_CLIP_4 = 104;
inline constexpr ULONG IDM_CLIP_5 = 105;
inline constexpr ULONG IDM_CLIP_6 = 106;
inline constexpr ULONG IDM_CLIP_7 = 107;
inline constexpr ULONG IDM_CLIP_8 = 108;
inline constexpr ULONG IDM_CLIP_9 = 109;
inline constexpr ULONG IDM_CLIP_0 = 110;
inline constexpr ULONG IDM_SAVE_TO_CLIPBOARD = 112;
inline constexpr ULONG IDM_EXIT = 113;
inline constexpr ULONG IDM_SELECT_CLIPBOARD = 114;
inline constexpr ULONG IDM_EDIT_MENU = 150;
inline constexpr ULONG IDM_UNDO = 151;
inline constexpr ULONG IDM_CUT = 153;
inline constexpr ULONG IDM_COPY = 154;
inline constexpr ULONG IDM_PASTE = 155;
inline constexpr ULONG IDM_CLEAR = 156;
inline constexpr ULONG IDM_GOTO = 157;
inline constexpr ULONG IDM_FIND = 158;
inline constexpr ULONG IDM_FIND_AGAIN = 159;
inline constexpr ULONG IDM_REPLACE = 160;
inline constexpr ULONG IDM_SELECT_ALL = 161;
inline constexpr ULONG IDM_MODE_MENU = 200;
inline constexpr ULONG IDM_MODE_NORMAL = 201;
inline constexpr ULONG IDM_MODE_PREPEND = 202;
inline constexpr ULONG IDM_MODE_INSERT = 203;
inline constexpr ULONG IDM_MODE_APPEND = 204;
inline constexpr ULONG IDM_UPDATE_AUTO = 205;
inline constexpr ULONG IDM_UPDATE_USER = 206;
inline constexpr ULONG IDM_OPTIONS_MENU = 250;
inline constexpr ULONG IDM_FONT = 252;
inline constexpr ULONG IDM_WRAP = 253;
inline constexpr ULONG IDM_HELP_MENU = 300;
inline constexpr ULONG IDM_HELP_INDEX = 301;
inline constexpr ULONG IDM_HELP_GENERAL = 302;
inline constexpr ULONG IDM_HELP_USING = 303;
inline constexpr ULONG IDM_HELP_CONTENTS = 304;
inline constexpr ULONG IDM_ABOUT = 305;

// --- windows, resources, timer -----------------------------------------------------------
inline constexpr ULONG ID_MAINWND = 10;
inline constexpr ULONG ID_POPUPMENU = 11;
inline constexpr ULONG ID_VIEWMLE = 1003;
inline constexpr ULONG ID_STATUSBAR = 1004;
inline constexpr ULONG ID_TIMER = 1;
inline constexpr ULONG ID_HELPTABLE = 1;
inline constexpr ULONG ID_HELPSUBTABLE = 1000;
inline constexpr ULONG ID_ABOUTBITMAP = 1000;

// --- dialogs and their controls ----------------------------------------------------------
inline constexpr ULONG IDD_REPLACE = 400;
inline constexpr ULONG IDD_FIND = 500;
inline constexpr ULONG IDD_GOTOLINE = 550;
inline constexpr ULONG IDD_ABOUT = 1000;
inline constexpr ULONG IDC_OK = 51;
inline constexpr ULONG IDC_CANCEL = 52;
inline constexpr ULONG IDC_HELP = 53;
inline constexpr ULONG IDC_NEXT = 54;
inline constexpr ULONG IDC_REPLACE = 58;
inline constexpr ULONG IDC_ALL = 59;
inline constexpr ULONG IDC_FINDTEXT = 551;
inline constexpr ULONG IDC_REPLACETEXT = 552;
inline constexpr ULONG IDC_LINESPIN = 557;
inline constexpr ULONG IDC_CASESENSITIVE = 560;
inline constexpr ULONG IDC_GLOBAL = 561;

// Merge modes of incoming clipboard text (lClipMode).
inline constexpr LONG CLIPMODE_NORMAL = 0;
inline constexpr LONG CLIPMODE_PREPEND = 1;
inline constexpr LONG CLIPMODE_INSERT = 2;
inline constexpr LONG CLIPMODE_APPEND = 3;

// Update modes (lUpdateMode): whether the view's text goes back to the clipboard after a merge.
inline constexpr LONG UPDATEMODE_USER = 0;
inline constexpr LONG UPDATEMODE_AUTO = 1;

// --- shared state ------------------------------------------------------------------------
extern HAB hab;
extern HWND hwndFrame;
extern HWND hwndClient;
extern HWND hwndViewMLE;
extern HWND hwndStatus;
extern HWND hwndHelp;
extern HWND hwndFindDlg;
extern HWND hwndReplDlg;
extern ATOM ulClipPriv;
extern PVOID ulClipPoint[10];
extern ULONG ulClipCurrent;
extern LONG lClipMode;
extern LONG lUpdateMode;
extern FONTDLG fd;

// --- resources -----------------------------------------------------------------------------
// The 16 colours of the program's pictures, the icon's and the About box's.
extern const ULONG argbIcon[16];

// --- the main module ---------------------------------------------------------------------
MRESULT EXPENTRY ClientWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Reads the command line before the window system is touched: ARGS_RUN when the program is to
// run, else the exit code to end with once --help, --version or a bad argument has been answered.
inline constexpr LONG ARGS_RUN = -1;
LONG ParseArgs(int argc, char* argv[]);
void TOVRAKInit(void);
void TOVRAKCleanup(void);
// Carries out WM_COMMAND `usCommand` at the client `hwnd`.
void ClientCommand(HWND hwnd, USHORT usCommand);
// Puts `pszNotice` in the status line's message field, where it stays until the cursor moves.
void ShowViewNotice(PCSZ pszNotice);
// Replacement procedure of the main frame: lays the status line out below the client.
MRESULT EXPENTRY NewFrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
