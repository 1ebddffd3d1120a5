// The message box's icons: a blue disc with "i" or "?", a yellow triangle with "!", a red disc
// with "X", each on the dialog's face colour.
#include "dialogs/message_box/message_icon.h"

#include "look/look.h"
#include "pm/pmdlg.h"
#include "pm/pmgpi.h"
#include "windraw/spaces.h"

#include <algorithm>

namespace pm::dialogs {

namespace {

// The style words of the icon window: which symbol it shows.
enum IconKind : ULONG { Information = 1, Warning, Error, Query };

struct Symbol {
    IconKind kind;
    LONG fill;
    LONG mark;
    const char* glyph;
};
constexpr Symbol kSymbols[] = {
    {Information, 0x1E50C8, 0xFFFFFF, "i"},
    {Warning, 0xF0C800, 0x000000, "!"},
    {Error, 0xC81E1E, 0xFFFFFF, "X"},
    {Query, 0x1E50C8, 0xFFFFFF, "?"},
};

const Symbol* symbol_of(HWND hwnd) {
    const ULONG kind = WinQueryWindowULong(hwnd, QWL_STYLE) & 0xF;
    for (const Symbol& s : kSymbols)
        if (s.kind == kind)
            return &s;
    return nullptr;
}

void disc(HPS hps, const RECTL& r, LONG rgb) {
    GpiSetColor(hps, rgb);
    const POINTL from{r.xLeft, r.yBottom};
    const POINTL to{r.xRight - 1, r.yTop - 1};
    GpiMove(hps, &from);
    GpiBox(hps, DRO_OUTLINEFILL, &to, look::width(r), look::height(r));
}

// A triangle standing on its base, filled row by row.
void triangle(HPS hps, const RECTL& r, LONG rgb) {
    const LONG h = look::height(r);
    const LONG mid = r.xLeft + look::width(r) / 2;
    for (LONG row = 0; row < h; ++row) {
        const LONG half = (look::width(r) / 2) * (h - row) / h;
        look::line(hps, {mid - half, r.yBottom + row}, {mid + half, r.yBottom + row}, rgb);
    }
}

void paint_icon(HWND hwnd) {
    RECTL r{};
    const PaintSpace space(hwnd);
    const HPS hps = space.hps();
    WinQueryWindowRect(hwnd, &r);
    look::use_rgb(hps);
    look::fill(hps, r, look::kFace);
    if (const Symbol* s = symbol_of(hwnd)) {
        if (s->kind == Warning)
            triangle(hps, r, s->fill);
        else
            disc(hps, r, s->fill);
        RECTL mark = r;
        if (s->kind == Warning)
            mark.yTop -= look::height(r) / 4;
        WinDrawText(hps, -1, s->glyph, &mark, s->mark, 0, DT_CENTER | DT_VCENTER);
    }
}

// The mark is drawn large and bold, whatever font the box has.
constexpr char kMarkFont[] = "18.Helv.Bold";

} // namespace

MRESULT EXPENTRY message_icon_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_CREATE:
        WinSetPresParam(hwnd, PP_FONTNAMESIZE, sizeof kMarkFont, const_cast<char*>(kMarkFont));
        return nullptr;
    case WM_PAINT: paint_icon(hwnd); return nullptr;
    case WM_QUERYDLGCODE: return MRFROMLONG(LONG(DLGC_STATIC));
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

ULONG message_icon_style(ULONG mb_icon) {
    switch (mb_icon) {
    case MB_ICONASTERISK: return Information;
    case MB_ICONEXCLAMATION: return Warning;
    case MB_ICONHAND: return Error;
    case MB_ICONQUESTION: return Query;
    default: return 0;
    }
}

} // namespace pm::dialogs
