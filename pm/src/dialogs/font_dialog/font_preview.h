// The font dialog's preview: its text, centred, in the window's own font with every attribute
// the font has (GpiCharString draws underscore and strikeout lines of the font itself).
#pragma once

#include "pm/pmtypes.h"

namespace pm::dialogs {

inline constexpr PCSZ kFontPreviewClass = "PM_FontPreview";

MRESULT EXPENTRY font_preview_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

} // namespace pm::dialogs
