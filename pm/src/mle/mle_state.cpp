// MleState: the control's state, its observer of the text, and the shared geometry.
#include "mle/mle_state.h"

#include "mle/view.h"

#include <algorithm>

namespace pm::mle {

MleState::MleState(HWND window, ULONG window_style)
    : hwnd(window), style(window_style),
      wrap(window_style & MLS_WORDWRAP ? WrapMode::On : WrapMode::Off),
      read_only((window_style & MLS_READONLY) != 0) {
    store.add_observer(*this);
}

MleState::~MleState() {
    store.remove_observer(*this);
}

void MleState::text_changed(const TextChange& c) {
    layout.text_changed(c);
    const auto moved = [&c](Ipt p) {
        if (p >= c.start + c.removed)
            return p + c.inserted - c.removed;
        return std::min(p, c.start);
    };
    sel.anchor = moved(sel.anchor);
    sel.cursor = moved(sel.cursor);
    if (top.line > c.first_line + c.lines_removed)
        top.line += c.lines_inserted - c.lines_removed;
    else if (top.line > c.first_line)
        top = {c.first_line, 0};
    changed = true;
    text_was_changed = true;
    invalidate_change(*this, c);
}

MleState* state_of(HWND hwnd) {
    return control_state_as<MleState>(hwnd);
}

void measure_geometry(MleState& s) {
    RECTL r{};
    WinQueryWindowRect(s.hwnd, &r);
    if (s.style & MLS_BORDER) {
        r.xLeft += kBorder;
        r.yBottom += kBorder;
        r.xRight -= kBorder;
        r.yTop -= kBorder;
    }
    if (s.vscroll)
        r.xRight -= WinQuerySysValue(HWND_DESKTOP, SV_CXVSCROLL);
    if (s.hscroll)
        r.yBottom += WinQuerySysValue(HWND_DESKTOP, SV_CYHSCROLL);
    r.xRight = std::max(r.xRight, r.xLeft);
    r.yTop = std::max(r.yTop, r.yBottom);
    s.geometry.client = r;
    r.xLeft = std::min(r.xRight, r.xLeft + kMargin);
    s.geometry.text = r;
}

int visible_rows(const MleState& s) {
    const RECTL r = text_area(s);
    return std::max(1, static_cast<int>((r.yTop - r.yBottom) / s.metrics->line_height()));
}

int shown_rows(const MleState& s) {
    const RECTL r = text_area(s);
    const int h = s.metrics->line_height();
    return std::max(1, static_cast<int>((r.yTop - r.yBottom + h - 1) / h));
}

} // namespace pm::mle
