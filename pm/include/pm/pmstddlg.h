// The standard font dialog's record (FONTDLG) and its flags.
#pragma once

#include "pm/pmfont.h"
#include "pm/pmtypes.h"

// fl of FONTDLG.
inline constexpr ULONG FNTS_CENTER = 0x0001;
inline constexpr ULONG FNTS_CUSTOM = 0x0002;
inline constexpr ULONG FNTS_OWNERDRAWPREVIEW = 0x0004;
inline constexpr ULONG FNTS_HELPBUTTON = 0x0008;
inline constexpr ULONG FNTS_APPLYBUTTON = 0x0010;
inline constexpr ULONG FNTS_RESETBUTTON = 0x0020;
inline constexpr ULONG FNTS_MODELESS = 0x0040;
inline constexpr ULONG FNTS_INITFROMFATTRS = 0x0080;
inline constexpr ULONG FNTS_BITMAPONLY = 0x0100;
inline constexpr ULONG FNTS_VECTORONLY = 0x0200;
inline constexpr ULONG FNTS_FIXEDWIDTHONLY = 0x0400;
inline constexpr ULONG FNTS_PROPORTIONALONLY = 0x0800;

// What the font dialog starts from and what it hands back. The caller owns every buffer the
// record points to.
struct FONTDLG {
    ULONG cbSize;  // sizeof(FONTDLG)
    HPS hpsScreen; // fonts for this presentation space, or NULLHANDLE
    HPS hpsPrinter;
    PSZ pszTitle;      // dialog title, or nullptr for the default
    PSZ pszPreview;    // preview text, or nullptr for the default
    PSZ pszPtSizeList; // point sizes offered, or nullptr for the default
    PFNWP pfnDlgProc;  // subclassing dialog procedure, or nullptr
    PSZ pszFamilyname; // receives the chosen family name (usFamilyBufLen bytes)
    FIXED fxPointSize; // in and out: the point size, 16.16
    ULONG fl;          // FNTS_*
    ULONG flFlags;
    ULONG flType;
    ULONG flTypeMask;
    ULONG flStyle;
    ULONG flStyleMask;
    LONG clrFore; // preview colours
    LONG clrBack;
    ULONG ulUser;
    LONG lReturn; // out: DID_OK or DID_CANCEL
    LONG lSRC;
    LONG lEmHeight;
    LONG lXHeight;
    LONG lExternalLeading;
    HMODULE hMod;
    FATTRS fAttrs; // in with FNTS_INITFROMFATTRS, and out: the chosen font
    SHORT sNominalPointSize;
    USHORT usWeight;
    USHORT usWidth;
    SHORT x;
    SHORT y;
    USHORT usDlgId;
    USHORT usFamilyBufLen;
    USHORT usReserved;
};
using PFONTDLG = FONTDLG*;

// Runs the standard font dialog modally over *pfntdlg (cbSize must be sizeof(FONTDLG)): the
// installed families and PM's face names, styles, sizes (pszPtSizeList or the usual ones, and
// a typed size), underscore, strikeout and outline, and a preview of pszPreview. It opens at
// fAttrs with FNTS_INITFROMFATTRS, else at pszFamilyname and fxPointSize; FNTS_HELPBUTTON adds
// a Help button (BS_HELP). OK sets fAttrs, fxPointSize, sNominalPointSize, usWeight, the family
// into pszFamilyname (usFamilyBufLen bytes) and lReturn = DID_OK; Cancel sets lReturn =
// DID_CANCEL and nothing else. Returns the dialog's handle, no longer valid once it returns,
// or NULLHANDLE when it could not be shown.
HWND WinFontDlg(HWND hwndParent, HWND hwndOwner, PFONTDLG pfntdlg);
