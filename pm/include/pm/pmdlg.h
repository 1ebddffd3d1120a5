// Dialogs: the dialog template form, modeless and modal dialogs, default dialog processing,
// dialog items, and the message box.
#pragma once

#include "pm/pmdlgcode.h"
#include "pm/pmframe.h"
#include "pm/pmres.h"
#include "pm/pmtypes.h"
#include "pm/pmwin.h"

// --- command values a dialog window makes itself ------------------------------------------
inline constexpr USHORT DID_OK = 1;
inline constexpr USHORT DID_CANCEL = 2;
inline constexpr USHORT DID_ERROR = 0xFFFF;

// --- WinEnumDlgItem ------------------------------------------------------------------------
inline constexpr ULONG EDI_FIRSTTABITEM = 0;
inline constexpr ULONG EDI_LASTTABITEM = 1;
inline constexpr ULONG EDI_NEXTTABITEM = 2;
inline constexpr ULONG EDI_PREVTABITEM = 3;
inline constexpr ULONG EDI_FIRSTGROUPITEM = 4;
inline constexpr ULONG EDI_LASTGROUPITEM = 5;
inline constexpr ULONG EDI_NEXTGROUPITEM = 6;
inline constexpr ULONG EDI_PREVGROUPITEM = 7;

// --- the dialog template form --------------------------------------------------------------
// One presentation parameter of a template: a text value (PP_FONTNAMESIZE, pszValue) or a
// colour (PP_FOREGROUNDCOLOR..., rgbValue as 0x00RRGGBB, pszValue nullptr).
struct DLGPRESPARAM {
    ULONG id;
    PCSZ pszValue;
    ULONG rgbValue;
};
inline constexpr DLGPRESPARAM PmFontParam(PCSZ pszNameSize) {
    return {PP_FONTNAMESIZE, pszNameSize, 0};
}
inline constexpr DLGPRESPARAM PmColorParam(ULONG id, int red, int green, int blue) {
    return {id, nullptr,
            (ULONG(red & 0xFF) << 16) | (ULONG(green & 0xFF) << 8) | ULONG(blue & 0xFF)};
}

// One control of a dialog. Positions and sizes are dialog units from the dialog's lower left
// corner, y up. The controls stand in template order, which is also the tab order.
struct DLGITEM {
    PCSZ pszClass; // a class name, or a public class's "#n" (WC_BUTTON, WC_STATIC...)
    USHORT id;
    PCSZ pszText; // SS_BITMAP / SS_ICON statics: "\xFF" and the resource id's two bytes
    LONG x, y, cx, cy;
    ULONG flStyle; // WS_ bits and the class's own
    const DLGPRESPARAM* aPresParams = nullptr;
    ULONG cPresParams = 0;
    PVOID pCtlData = nullptr; // the control's creation data, as WinCreateWindow takes it
};

// A dialog: its frame and its items. flStyle holds the frame's WS_ and FS_ bits (FS_BORDER,
// FS_DLGBORDER, FS_SIZEBORDER give the border; FS_MOUSEALIGN places the dialog relative to the
// pointer, FS_SCREENALIGN relative to the screen, otherwise relative to its owner);
// flCreateFlags the frame controls (FCF_TITLEBAR, FCF_SYSMENU...). A PP_FONTNAMESIZE among the
// frame's presentation parameters sets the dialog's font and with it the size of a dialog
// unit; without one the system font "9.WarpSans" does.
struct DLGTEMPLATE {
    USHORT id;
    PCSZ pszTitle;
    ULONG flStyle;
    ULONG flCreateFlags;
    LONG x, y, cx, cy;
    const DLGITEM* aItems;
    ULONG cItems;
    const DLGPRESPARAM* aPresParams = nullptr;
    ULONG cPresParams = 0;
};
using PDLGTEMPLATE = const DLGTEMPLATE*;

template <>
struct PmResourceType<DLGTEMPLATE> {
    static constexpr ULONG value = RT_DIALOG;
};

// --- dialogs -------------------------------------------------------------------------------
// Makes the dialog of template `pdlgt` with parent hwndParent and owner hwndOwner, running
// pfnDlgProc (nullptr: WinDefDlgProc alone), sends it WM_INITDLG (mp1 the first tab item, mp2
// pCreateParams) and gives the focus to its first tab item unless WM_INITDLG answered TRUE.
// The dialog is shown when its template has WS_VISIBLE. NULLHANDLE when a control cannot be
// made (an unknown class: PMERR_INVALID_CLASS; a missing bitmap: PMERR_RESOURCE_NOT_FOUND).
HWND WinCreateDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, PDLGTEMPLATE pdlgt,
                  PVOID pCreateParams);
// WinCreateDlg with template idDlg of module hmod (PMERR_RESOURCE_NOT_FOUND when missing):
// a modeless dialog whose messages come through the program's message loop.
HWND WinLoadDlg(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);
// Runs dialog hwndDlg modally: shows it, disables its owner and the owner's frame, and runs a
// message loop of its own on this thread until WinDismissDlg; then enables them again.
// Returns the dismissal's result, DID_ERROR for a bad dialog.
ULONG WinProcessDlg(HWND hwndDlg);
// WinLoadDlg, WinProcessDlg and WinDestroyWindow: returns the dismissal's result, DID_ERROR
// when the dialog could not be made.
ULONG WinDlgBox(HWND hwndParent, HWND hwndOwner, PFNWP pfnDlgProc, HMODULE hmod, ULONG idDlg,
                PVOID pCreateParams);
// Ends the dialog with result usResult: it is hidden and a modal loop running it returns.
// The first dismissal's result is the one kept.
BOOL WinDismissDlg(HWND hwndDlg, ULONG usResult);
// Default dialog processing: keyboard navigation (Tab, Shift+Tab, the arrows in a group,
// Enter, Esc, mnemonics), a command ends the dialog, a close request is DID_CANCEL; the rest
// is the frame's.
MRESULT WinDefDlgProc(HWND hwndDlg, ULONG msg, MPARAM mp1, MPARAM mp2);

// --- dialog items --------------------------------------------------------------------------
// The item after or before hwnd in tab order or in its group (EDI_), NULLHANDLE when there
// is none. hwnd NULLHANDLE starts from the dialog's ends.
HWND WinEnumDlgItem(HWND hwndDlg, HWND hwnd, ULONG code);
MRESULT WinSendDlgItemMsg(HWND hwndDlg, ULONG idItem, ULONG msg, MPARAM mp1, MPARAM mp2);
LONG WinQueryDlgItemText(HWND hwndDlg, ULONG idItem, LONG cchBufferMax, PSZ pchBuffer);
BOOL WinSetDlgItemText(HWND hwndDlg, ULONG idItem, PCSZ pszText);
// The item's text read as a decimal number; FALSE when it is not one or does not fit.
BOOL WinQueryDlgItemShort(HWND hwndDlg, ULONG idItem, PSHORT pResult, BOOL fSigned);
BOOL WinSetDlgItemShort(HWND hwndDlg, ULONG idItem, USHORT usValue, BOOL fSigned);

// --- the message box -------------------------------------------------------------------------
// Buttons (the low four bits).
inline constexpr ULONG MB_OK = 0x0000;
inline constexpr ULONG MB_OKCANCEL = 0x0001;
inline constexpr ULONG MB_RETRYCANCEL = 0x0002;
inline constexpr ULONG MB_ABORTRETRYIGNORE = 0x0003;
inline constexpr ULONG MB_YESNO = 0x0004;
inline constexpr ULONG MB_YESNOCANCEL = 0x0005;
inline constexpr ULONG MB_CANCEL = 0x0006;
inline constexpr ULONG MB_ENTER = 0x0007;
inline constexpr ULONG MB_ENTERCANCEL = 0x0008;
// Icons.
inline constexpr ULONG MB_NOICON = 0x0000;
inline constexpr ULONG MB_ICONQUESTION = 0x0010;
inline constexpr ULONG MB_ICONEXCLAMATION = 0x0020;
inline constexpr ULONG MB_ICONASTERISK = 0x0030;
inline constexpr ULONG MB_ICONHAND = 0x0040;
inline constexpr ULONG MB_QUERY = MB_ICONQUESTION;
inline constexpr ULONG MB_WARNING = MB_ICONEXCLAMATION;
inline constexpr ULONG MB_INFORMATION = MB_ICONASTERISK;
inline constexpr ULONG MB_CRITICAL = MB_ICONHAND;
inline constexpr ULONG MB_ERROR = MB_CRITICAL;
// The default button, the modality and the rest.
inline constexpr ULONG MB_DEFBUTTON1 = 0x0000;
inline constexpr ULONG MB_DEFBUTTON2 = 0x0100;
inline constexpr ULONG MB_DEFBUTTON3 = 0x0200;
inline constexpr ULONG MB_APPLMODAL = 0x0000;
inline constexpr ULONG MB_SYSTEMMODAL = 0x1000;
inline constexpr ULONG MB_HELP = 0x2000;
inline constexpr ULONG MB_MOVEABLE = 0x4000;

// WinMessageBox's results.
inline constexpr USHORT MBID_OK = 1;
inline constexpr USHORT MBID_CANCEL = 2;
inline constexpr USHORT MBID_ABORT = 3;
inline constexpr USHORT MBID_RETRY = 4;
inline constexpr USHORT MBID_IGNORE = 5;
inline constexpr USHORT MBID_YES = 6;
inline constexpr USHORT MBID_NO = 7;
inline constexpr USHORT MBID_HELP = 8;
inline constexpr USHORT MBID_ENTER = 9;
inline constexpr USHORT MBID_ERROR = 0xFFFF;

// Shows pszText under the title pszCaption (nullptr: "Error") with the buttons and icon of
// flStyle, modal to the application on a message loop of its own, centred over hwndOwner
// (HWND_DESKTOP or NULLHANDLE: the screen). Returns the MBID_ of the button chosen; Esc
// chooses Cancel where there is one (else the only button); MBID_ERROR when it cannot be
// shown.
ULONG WinMessageBox(HWND hwndParent, HWND hwndOwner, PCSZ pszText, PCSZ pszCaption, ULONG idWindow,
                    ULONG flStyle);
