// Dialog units: the size of one for a template's font, and template rectangles in pixels.
#pragma once

#include "fonts/font_registry.h"
#include "pm/pmdlg.h"

#include <vector>

namespace pm::dialogs {

// The units of a dialog: from the PP_FONTNAMESIZE among the template's own presentation
// parameters, else from the system font.
fonts::DialogUnits units_of(const DLGTEMPLATE& dlgt);

// A rectangle given in dialog units, in pixels: x, y, cx, cy as WinCreateWindow takes them.
struct PixelRect {
    LONG x = 0, y = 0, cx = 0, cy = 0;
};
PixelRect to_pixels(const fonts::DialogUnits& units, LONG x, LONG y, LONG cx, LONG cy);

// A template's presentation parameters as the PRESPARAMS block WinCreateWindow takes; empty
// when there are none.
std::vector<BYTE> presparams_block(const DLGPRESPARAM* params, ULONG count);

} // namespace pm::dialogs
