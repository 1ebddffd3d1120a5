// The sample menus: resource 10, an action bar like the program's (Clip with its Select
// Clipboard and Mode cascades, Edit, Options, Help), and resource 11, the Edit menu as a pop-up.
#include "sample_menus.h"

namespace {

// Builds the menus as constant tables from the innermost outwards: PmMenuOf wraps each entry
// array, and a parent entry points to the wrapped submenu, which therefore has to be defined above
// it. The two PmResource objects at the end tie the finished trees to their resource ids.
const PMMENUENTRY aSlots[] = {
    {101, "~1\bCtrl-1", MIS_SINGLE, 0, nullptr}, {102, "~2\bCtrl-2", MIS_SINGLE, 0, nullptr},
    {103, "~3\bCtrl-3", MIS_SINGLE, 0, nullptr}, {104, "~4\bCtrl-4", MIS_SINGLE, 0, nullptr},
    {105, "~5\bCtrl-5", MIS_SINGLE, 0, nullptr}, {106, "~6\bCtrl-6", MIS_SINGLE, 0, nullptr},
    {107, "~7\bCtrl-7", MIS_SINGLE, 0, nullptr}, {108, "~8\bCtrl-8", MIS_SINGLE, 0, nullptr},
    {109, "~9\bCtrl-9", MIS_SINGLE, 0, nullptr}, {110, "~0\bCtrl-0", MIS_SINGLE, 0, nullptr},
};
const PMMENU mnuSlots = PmMenuOf(aSlots);
const PMMENUENTRY aMode[] = {
    {201, "~Normal", MIS_SINGLE, 0, nullptr},
    {202, "~Prepend", MIS_SINGLE, 0, nullptr},
};
const PMMENU mnuMode = PmMenuOf(aMode);
// Separators share the id 0xFFFF and have no text, so they cannot be told apart by id.
const PMMENUENTRY aClip[] = {
    {114, "~Select Clipboard", MIS_TEXT | MIS_SUBMENU, 0, &mnuSlots},
    {200, "~Mode", MIS_TEXT | MIS_SUBMENU, 0, &mnuMode},
    {0xFFFF, nullptr, MIS_SEPARATOR, MIA_DISABLED, nullptr},
    {112, "~Save to clipboard...", MIS_TEXT, 0, nullptr},
    {113, "~Exit...", MIS_TEXT, 0, nullptr},
};
const PMMENU mnuClip = PmMenuOf(aClip);
// In an item's text, \b divides the label from the accelerator text.
const PMMENUENTRY aEdit[] = {
    {151, "~Undo\bAlt+Backspace", MIS_TEXT, 0, nullptr},
    {0xFFFF, nullptr, MIS_SEPARATOR, MIA_DISABLED, nullptr},
    {153, "Cu~t\bShift+Del", MIS_TEXT, 0, nullptr},
    {154, "~Copy\bCtrl+Ins", MIS_TEXT, 0, nullptr},
    {155, "~Paste\bShift+Ins", MIS_TEXT, 0, nullptr},
    {156, "Cl~ear\bDel", MIS_TEXT, 0, nullptr},
    {0xFFFF, nullptr, MIS_SEPARATOR, MIA_DISABLED, nullptr},
    {159, "~Find ~again", MIS_TEXT, 0, nullptr},
};
const PMMENU mnuEdit = PmMenuOf(aEdit);
// Options and Help borrow the Mode menu, so ids 201 and 202 occur under three parents and do not
// identify a single item in the whole tree.
const PMMENUENTRY aBar[] = {
    {100, "~Clip", MIS_TEXT | MIS_SUBMENU, 0, &mnuClip},
    {150, "~Edit", MIS_TEXT | MIS_SUBMENU, 0, &mnuEdit},
    {250, "~Options", MIS_TEXT | MIS_SUBMENU, 0, &mnuMode},
    {300, "~Help", MIS_TEXT | MIS_SUBMENU, 0, &mnuMode},
};
const PMMENU mnuBar = PmMenuOf(aBar);

const PmResource<PMMENU> bar(NULLHANDLE, kSampleBar, &mnuBar);
// The same Edit table serves the bar's pull-down and the pop-up, so a change to it shows in both.
const PmResource<PMMENU> popup(NULLHANDLE, kSampleEditPopup, &mnuEdit);

} // namespace
