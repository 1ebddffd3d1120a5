// The edit control's state: one struct per WC_MLE window, reached through its control-state
// slot, and the geometry every part of the control shares.
#pragma once

#include "core/control_state.h"
#include "mle/layout.h"
#include "mle/text_metrics.h"
#include "mle/text_store.h"
#include "mle/view_geometry.h"
#include "text/surrogates.h"

#include "pm/pmmle.h"

#include <algorithm>
#include <memory>

namespace pm::mle {

struct Selection {
    Ipt anchor = 0; // the end that stays when the selection is extended
    Ipt cursor = 0; // where the cursor stands

    Ipt lo() const { return std::min(anchor, cursor); }
    Ipt hi() const { return std::max(anchor, cursor); }
    bool empty() const { return anchor == cursor; }
};

enum class TypingMode { Insert, Overwrite };

struct MleState final : ControlState, TextObserver {
    MleState(HWND window, ULONG style);
    ~MleState() override;
    // The store refers back to this struct as its observer: neither copied nor moved.
    MleState(const MleState&) = delete;
    MleState& operator=(const MleState&) = delete;

    // TextObserver: keeps the layout, the selection and the top row in step and marks what
    // must be drawn again.
    void text_changed(const TextChange& change) override;

    HWND hwnd;
    ULONG style;                          // MLS_ bits given at creation
    TextStore store;                      // the text and its undo history
    Layout layout{store};                 // rows of the lines looked at
    std::unique_ptr<TextMetrics> metrics; // the font's widths, made again when the font changes
    Selection sel;
    Pixels goal_x = -1;  // x that up and down keep while the cursor moves; -1: none yet
    RowPos top;          // the first row shown
    Pixels x_offset = 0; // pixels scrolled to the left (without wrap)
    WrapMode wrap = WrapMode::Off;
    bool read_only = false;
    bool changed = false; // MLM_QUERYCHANGED
    TypingMode typing = TypingMode::Insert;
    Ipt text_limit = -1;      // characters; -1: none
    int tab_pixels = 64;      // MLM_SETTABSTOP
    int refresh_off = 0;      // MLM_DISABLEREFRESH nesting: nothing is drawn while above 0
    char* transfer = nullptr; // MLM_SETIMPORTEXPORT buffer (the caller's)
    ULONG transfer_size = 0;
    HWND vscroll = NULLHANDLE; // scroll bar children, when styled and the class exists
    HWND hscroll = NULLHANDLE;
    ViewGeometry geometry; // measured by measure_geometry on WM_SIZE and when the bars come
    bool focused = false;
    bool cursor_on = true;         // blink phase
    bool selecting = false;        // button 1 is down and drags the selection
    POINTL drag_point{};           // last pointer position of the drag, window coordinates
    bool text_was_changed = false; // a change that finish_edit has not reported yet
    SurrogateJoiner surrogates;    // joins a character typed as two WM_CHARs
};

MleState* state_of(HWND hwnd);

// Pixels of the sunken border that MLS_BORDER draws, and of the gap before the text.
inline constexpr int kBorder = 2;
inline constexpr int kMargin = 2;

// The window's rectangle less the border and the scroll bars: where rows are drawn.
inline RECTL client_area(const MleState& s) {
    return s.geometry.client;
}
// The text area: the client area less the margin on the left.
inline RECTL text_area(const MleState& s) {
    return s.geometry.text;
}
// The text area's width.
inline Pixels text_width(const MleState& s) {
    return s.geometry.text.xRight - s.geometry.text.xLeft;
}
// Measures the client and text areas again from the window, its style and its scroll bars:
// after the window's size or its scroll bars changed.
void measure_geometry(MleState& s);
// Whole rows that fit, at least one.
int visible_rows(const MleState& s);
// Rows partly shown.
int shown_rows(const MleState& s);

} // namespace pm::mle
