// The static control's window procedure. A static is often subclassed by a program that
// paints it itself, so everything it does besides painting is harmless: it keeps the text
// as the default processing does, takes no input and leaves the hit test alone.
#include "controls/static/static.h"

#include "controls/control_support.h"
#include "pm/pmdlgcode.h"
#include "pm/pmgpi.h"
#include "pm/pmstatic.h"
#include "text/mnemonic.h"
#include "windraw/spaces.h"

#include <charconv>
#include <memory>

namespace pm::controls {

namespace {

StaticState* state_of(HWND hwnd) {
    return control_state_as<StaticState>(hwnd);
}

void redraw(HWND hwnd) {
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

MRESULT st_on_create(HWND hwnd, const CREATESTRUCT* cs) {
    auto s = std::make_unique<StaticState>();
    s->style = (cs ? cs->flStyle : WinQueryWindowULong(hwnd, QWL_STYLE)) & 0xFFFF;
    set_control_state(hwnd, std::move(s));
    return MRFROMLONG(FALSE);
}

MRESULT st_on_paint(HWND hwnd, const StaticState& s) {
    const PaintSpace space(hwnd);
    const HPS hps = space.hps();
    paint_static(hwnd, hps, s);
    return nullptr;
}

// Only text statics with DT_MNEMONIC have a mnemonic; the dialog moves on to the next
// control when it matches.
MRESULT st_match_mnemonic(HWND hwnd, const StaticState& s, MPARAM mp1) {
    if ((s.style & SS_KINDMASK) != SS_TEXT || !(s.style & DT_MNEMONIC))
        return MRFROMLONG(FALSE);
    return MRFROMLONG(mnemonic_matches(window_text(hwnd), SHORT1FROMMP(mp1)) ? TRUE : FALSE);
}

MRESULT st_redraw_after_default(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    const MRESULT result = WinDefWindowProc(hwnd, msg, mp1, mp2);
    redraw(hwnd);
    return result;
}

} // namespace

std::optional<ULONG> resource_reference(std::string_view text) {
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xFF)
        return static_cast<unsigned char>(text[1]) | (static_cast<unsigned char>(text[2]) << 8);
    if (text.size() >= 2 && text[0] == '#') {
        ULONG id = 0;
        const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), id);
        if (error == std::errc() && end == text.data() + text.size() && id <= 0xFFFF)
            return id;
    }
    return std::nullopt;
}

MRESULT EXPENTRY static_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE)
        return st_on_create(hwnd, static_cast<const CREATESTRUCT*>(mp2));
    StaticState* s = state_of(hwnd);
    if (!s)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_PAINT: return st_on_paint(hwnd, *s);
    case WM_QUERYDLGCODE: return MRFROMLONG(DLGC_STATIC);
    case WM_MATCHMNEMONIC: return st_match_mnemonic(hwnd, *s, mp1);
    case WM_SETWINDOWPARAMS:
    case WM_PRESPARAMCHANGED: return st_redraw_after_default(hwnd, msg, mp1, mp2);
    case WM_ENABLE: redraw(hwnd); return nullptr;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace pm::controls
