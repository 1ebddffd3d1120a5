// The standard frame window: WC_FRAME, its creation flags and styles, WinCreateStdWindow.
#pragma once

#include "pm/pmtypes.h"
#include "pm/pmwin.h"

// Public window classes are named "#n" after their numbers, so that a name and the number a
// dialog template gives mean the same class.
inline constexpr PCSZ WC_FRAME = "#1";
inline constexpr PCSZ WC_TITLEBAR = "#9";

// --- frame creation flags (WinCreateStdWindow, FRAMECDATA) -----------------------------------
inline constexpr ULONG FCF_TITLEBAR = 0x00000001;
inline constexpr ULONG FCF_SYSMENU = 0x00000002;
inline constexpr ULONG FCF_MENU = 0x00000004;
inline constexpr ULONG FCF_SIZEBORDER = 0x00000008;
inline constexpr ULONG FCF_MINBUTTON = 0x00000010;
inline constexpr ULONG FCF_MAXBUTTON = 0x00000020;
inline constexpr ULONG FCF_MINMAX = FCF_MINBUTTON | FCF_MAXBUTTON;
inline constexpr ULONG FCF_VERTSCROLL = 0x00000040;
inline constexpr ULONG FCF_HORZSCROLL = 0x00000080;
inline constexpr ULONG FCF_DLGBORDER = 0x00000100;
inline constexpr ULONG FCF_BORDER = 0x00000200;
inline constexpr ULONG FCF_SHELLPOSITION = 0x00000400;
inline constexpr ULONG FCF_TASKLIST = 0x00000800;
inline constexpr ULONG FCF_NOBYTEALIGN = 0x00001000;
inline constexpr ULONG FCF_ICON = 0x00004000;
inline constexpr ULONG FCF_ACCELTABLE = 0x00008000;
inline constexpr ULONG FCF_STANDARD = 0x0000CC3F;

// --- frame styles (the low bits of the frame's window style) ---------------------------------
inline constexpr ULONG FS_ICON = 0x00000001;
inline constexpr ULONG FS_ACCELTABLE = 0x00000002;
inline constexpr ULONG FS_SHELLPOSITION = 0x00000004;
inline constexpr ULONG FS_TASKLIST = 0x00000008;
inline constexpr ULONG FS_NOBYTEALIGN = 0x00000010;
inline constexpr ULONG FS_NOMOVEWITHOWNER = 0x00000020;
inline constexpr ULONG FS_SYSMODAL = 0x00000040;
inline constexpr ULONG FS_DLGBORDER = 0x00000080;
inline constexpr ULONG FS_BORDER = 0x00000100;
inline constexpr ULONG FS_SCREENALIGN = 0x00000200;
inline constexpr ULONG FS_MOUSEALIGN = 0x00000400;
inline constexpr ULONG FS_SIZEBORDER = 0x00000800;
inline constexpr ULONG FS_AUTOICON = 0x00001000;
inline constexpr ULONG FS_STANDARD = 0x0000000F;

// --- WM_TRACKFRAME: mp1 says which edges follow the pointer -----------------------------------
inline constexpr ULONG TF_LEFT = 0x0001;
inline constexpr ULONG TF_TOP = 0x0002;
inline constexpr ULONG TF_RIGHT = 0x0004;
inline constexpr ULONG TF_BOTTOM = 0x0008;
inline constexpr ULONG TF_MOVE = 0x000F;

// --- WM_QUERYTRACKINFO: mp1 = TF_ flags, mp2 = PTRACKINFO --------------------------------------
// The limits of a move or size of the window: the frame fills the record and returns TRUE.
// ptlMinTrackSize is the smallest size the frame is ever given, ptlMaxTrackSize the largest
// (the screen), rclBoundary the area it is kept in (the screen), rclTrack its rectangle now.
struct TRACKINFO {
    LONG cxBorder;
    LONG cyBorder;
    LONG cxGrid;
    LONG cyGrid;
    LONG cxKeyboard;
    LONG cyKeyboard;
    RECTL rclTrack;
    RECTL rclBoundary;
    POINTL ptlMinTrackSize;
    POINTL ptlMaxTrackSize;
    ULONG fs;
};
using PTRACKINFO = TRACKINFO*;

// Control data of a frame made with WinCreateWindow(WC_FRAME): which frame controls to make
// and where their resources come from.
struct FRAMECDATA {
    USHORT cb;
    ULONG flCreateFlags;
    USHORT hmodResources;
    USHORT idResources;
};
using PFRAMECDATA = FRAMECDATA*;

// Frame messages (values in pmwin.h):
//   WM_QUERYFRAMECTLCOUNT  returns how many frame controls the frame lays out (the client
//                          included): the number of SWP records WM_FORMATFRAME may fill.
//   WM_FORMATFRAME         mp1 = PSWP, an array with room for as many records as
//                          WM_QUERYFRAMECTLCOUNT answered; mp2 = PRECTL or NULL, receives the
//                          client's rectangle. Fills one record per frame control (frame
//                          coordinates) and returns the number filled; the frame then applies
//                          exactly that many records with WinSetMultWindowPos.
//   WM_UPDATEFRAME         mp1 = FCF_ flags: the frame controls changed; lay them out again.
//   WM_TRACKFRAME          mp1 = TF_ flags: move or size the frame with the pointer until
//                          button 1 goes up.
//   WM_SAVEAPPLICATION     sent by the frame of a task-list window to its client when the
//                          application ends (see WinGetMsg).

// Creates a frame (child of hwndParent, style flStyle: WS_ bits and FS_ bits) with the frame
// controls *pflCreateFlags names and, when pszClientClass is not NULL or empty, a client
// window FID_CLIENT of that class with style flClientStyle. Resources come from module hmod
// under idResources: FCF_ICON takes the PMICON registered as (hmod, RT_POINTER, idResources)
// with PmRegisterResource (pm/pmres.h); FCF_MENU makes the action bar FID_MENU from the PMMENU
// and FCF_ACCELTABLE the frame's accelerator table from the PMACCELTABLE of that id
// (pm/pmmenu.h); a missing resource leaves that part out and never fails the call. A frame made
// with WS_VISIBLE is shown once its controls are in place. Returns the frame and puts the
// client's handle (NULLHANDLE for none) in *phwndClient; NULLHANDLE on failure.
HWND WinCreateStdWindow(HWND hwndParent, ULONG flStyle, PULONG pflCreateFlags, PCSZ pszClientClass,
                        PCSZ pszTitle, ULONG flClientStyle, HMODULE hmod, ULONG idResources,
                        PHWND phwndClient);

// Adds the frame controls pfcdata->flCreateFlags names to an existing frame; pszTitle is the
// title bar's text.
BOOL WinCreateFrameControls(HWND hwndFrame, PFRAMECDATA pfcdata, PCSZ pszTitle);
