// MleState: the control's state and its geometry (the view, view.cpp, answers its text notices).
#include "mle/mle_state.h"

#include <algorithm>

namespace pm::mle {

MleState::MleState(HWND window, ULONG window_style)
    : hwnd(window), style(window_style),
      wrap(window_style & MLS_WORDWRAP ? WrapMode::On : WrapMode::Off),
      read_only((window_style & MLS_READONLY) != 0) {
    store.add_observer(*this);
    // The first big text should not wait for threads to start: it may come with the window.
    store.start_workers();
}

MleState::~MleState() {
    store.remove_observer(*this);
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
    // Rounds down where shown_rows rounds up: a height of 100 with rows of 16 gives 6 here and 7
    // there.
    return std::max(1, static_cast<int>((r.yTop - r.yBottom) / s.metrics->line_height()));
}

int shown_rows(const MleState& s) {
    const RECTL r = text_area(s);
    const int h = s.metrics->line_height();
    return std::max(1, static_cast<int>((r.yTop - r.yBottom + h - 1) / h));
}

} // namespace pm::mle
