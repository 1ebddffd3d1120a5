// The font dialog's preview window: the background and foreground colours from its
// presentation parameters, its text centred in its own font.
#include "dialogs/font_dialog/font_preview.h"

#include "look/look.h"
#include "pm/pmdlg.h"
#include "pm/pmgpi.h"
#include "windraw/spaces.h"

#include <string>

namespace pm::dialogs {

namespace {

// QPF_NOINHERIT leaves out colours set on an owner window; a colour that is absent or not exactly
// four bytes long gives `fallback`.
LONG own_rgb(HWND hwnd, ULONG id, LONG fallback) {
    ULONG rgb = 0;
    ULONG found = 0;
    return WinQueryPresParam(hwnd, id, 0, &found, sizeof rgb, &rgb, QPF_NOINHERIT) == sizeof rgb
               ? LONG(rgb)
               : fallback;
}

void paint_preview(HWND hwnd) {
    const PaintSpace space(hwnd);
    const HPS hps = space.hps();
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    look::use_rgb(hps);
    look::fill(hps, r, own_rgb(hwnd, PP_BACKGROUNDCOLOR, look::kWindow));
    // The extra byte is room for the terminating null that WinQueryWindowText writes; its result
    // excludes the null, so the resize below drops it before measuring and drawing.
    std::string text(std::size_t(WinQueryWindowTextLength(hwnd)) + 1, '\0');
    text.resize(std::size_t(WinQueryWindowText(hwnd, LONG(text.size()), text.data())));
    POINTL box[TXTBOX_COUNT]{};
    GpiQueryTextBox(hps, LONG(text.size()), text.data(), TXTBOX_COUNT, box);
    FONTMETRICS fm{};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    // The y is a baseline measured from the bottom, hence the added descender: height 40, extent
    // 16 and descender 4 give 12 + 4 = 16. Text wider than the window gets a negative x and
    // overhangs both sides equally.
    const POINTL at{(r.xRight - box[TXTBOX_CONCAT].x) / 2,
                    (r.yTop - fm.lMaxBaselineExt) / 2 + fm.lMaxDescender};
    GpiSetColor(hps, own_rgb(hwnd, PP_FOREGROUNDCOLOR, 0x000000));
    GpiCharStringAt(hps, &at, LONG(text.size()), text.data());
}

} // namespace

MRESULT EXPENTRY font_preview_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT: paint_preview(hwnd); return nullptr;
    case WM_PRESPARAMCHANGED:
    case WM_SETWINDOWPARAMS: {
        // The default procedure stores the new text or parameter first, so the repaint requested
        // next reads the new value.
        const MRESULT r = WinDefWindowProc(hwnd, msg, mp1, mp2);
        WinInvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    // select_by_mnemonic treats an item with this code as a label and moves the focus to the next
    // tab item.
    case WM_QUERYDLGCODE: return MRFROMLONG(LONG(DLGC_STATIC));
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::dialogs
