// Menus for the pictures and the benchmark, registered as resources of the program's own module
// by linking sample_menus.cpp: an action bar like the program's and its Edit menu as a pop-up.
#pragma once

#include "pm/pmmenu.h"

// The action bar's resource id (the frame's id) and the pop-up's. Titles: Clip 100, Edit 150,
// Options 250, Help 300; the Select Clipboard cascade 114 (slots 101-110), Mode 200 (201,
// 202); Save to clipboard 112; the Edit items 151-161 with Copy 154.
inline constexpr ULONG kSampleBar = 10;
inline constexpr ULONG kSampleEditPopup = 11;
