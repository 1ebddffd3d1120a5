// The standard font dialog: its template and its procedure, run by WinFontDlg.
#pragma once

#include "fonts/font_registry.h"
#include "pm/pmstddlg.h"

#include <string>
#include <vector>

namespace pm::dialogs {

// Item ids of the font dialog.
enum FontDialogItem : USHORT {
    kFamilyList = 201,
    kStyleList = 202,
    kSizeEntry = 203,
    kSizeList = 204,
    kUnderscoreBox = 206,
    kStrikeoutBox = 207,
    kOutlineBox = 208,
    kPreview = 210,
    kHelpButton = 211,
};

// Runs the font dialog over `fd` offering `families` (sorted), modally; what WinFontDlg does
// once it has the families. Returns the dialog's result (DID_OK, DID_CANCEL, DID_ERROR).
ULONG run_font_dialog(HWND parent, HWND owner, FONTDLG& fd,
                      const std::vector<std::string>& families, fonts::FontRegistry& registry);

// The same, but returns the dialog open and running modeless (for the benchmark and the
// pictures); destroy it with WinDestroyWindow.
HWND open_font_dialog(HWND parent, HWND owner, FONTDLG& fd,
                      const std::vector<std::string>& families, fonts::FontRegistry& registry);

} // namespace pm::dialogs
