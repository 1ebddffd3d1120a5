// The font dialog's preview: its text, centred, in the window's own font with every attribute
// the font has (GpiCharString draws underscore and strikeout lines of the font itself).
#pragma once

#include "pm/pmtypes.h"

namespace pm::dialogs {

inline constexpr PCSZ kFontPreviewClass = "PM_FontPreview";

// Registers the preview's class in the current System (again is harmless).
void register_font_preview_class();

} // namespace pm::dialogs
