// The standard font dialog: its template and its procedure, run by WinFontDlg.
#pragma once

#include "fonts/font_registry.h"
#include "host/host.h"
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

// Opens the font dialog over `fd` offering `families` (sorted; they must outlive the dialog),
// shown and placed, in the desktop role it is to run in: WinFontDlg runs it modally
// (WindowRole::ModalDialog), the benchmark and the pictures look at it modeless. NULLHANDLE
// when it cannot be made.
HWND open_font_dialog(HWND parent, HWND owner, FONTDLG& fd,
                      const std::vector<std::string>& families, fonts::FontRegistry& registry,
                      WindowRole role);

} // namespace pm::dialogs
