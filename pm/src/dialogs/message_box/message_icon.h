// The message box's icon: information, warning, error or query, drawn by a small window class.
#pragma once

#include "pm/pmtypes.h"

namespace pm::dialogs {

inline constexpr PCSZ kMessageIconClass = "PM_MessageBoxIcon";
inline constexpr LONG kMessageIconSize = 32;

// Registers the icon's class in the current System (again is harmless).
void register_message_icon_class();
// The icon window's style for an MB_ICON value (the MB_ICON bits of a message box's style).
ULONG message_icon_style(ULONG mb_icon);

} // namespace pm::dialogs
