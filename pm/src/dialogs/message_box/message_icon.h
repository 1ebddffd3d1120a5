// The message box's icon: information, warning, error or query, drawn by a small window class.
#pragma once

#include "pm/pmtypes.h"

namespace pm::dialogs {

inline constexpr PCSZ kMessageIconClass = "PM_MessageBoxIcon";
inline constexpr LONG kMessageIconSize = 32;

MRESULT EXPENTRY message_icon_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The icon window's style for an MB_ICON value (the MB_ICON bits of a message box's style).
ULONG message_icon_style(ULONG mb_icon);

} // namespace pm::dialogs
