// Help on using help: the help manager's own panels, shown by HM_DISPLAY_HELP with mp1 0.
#pragma once

#include "help/help_library.h"

namespace pm::help {

// The using-help panels join every instance's library with their ids moved up by this much,
// above the ids (1 to 65535) a program's library may use.
inline constexpr PanelId kUsingHelpOffset = 0x10000;
inline constexpr PanelId kUsingHelpPanel = kUsingHelpOffset + 1;
inline constexpr PanelId kHelpKeysPanel = kUsingHelpOffset + 2;

// The using-help library, read once from its source.
const HelpLibrary& using_help_library();

} // namespace pm::help
