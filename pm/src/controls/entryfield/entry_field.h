// The entry field class (WC_ENTRYFIELD): its state and the parts of its window procedure.
#pragma once

#include "core/control_state.h"
#include "pm/pmtypes.h"
#include "pm/pmwin.h"
#include "text/line_edit.h"
#include "text/surrogates.h"

#include <unordered_map>

namespace pm::controls {

// The state of one entry field, kept in its window record.
struct EntryFieldState : ControlState {
    HWND hwnd = NULLHANDLE;
    LineEdit model;                              // text, selection, limit, undo
    std::size_t first_char = 0;                  // the first character shown (sideways scroll)
    TypingMode typing = TypingMode::Insert;      // Insert toggles
    bool focused = false;                        // shows the cursor and the selection
    bool cursor_on = true;                       // the blinking cursor's phase
    bool changed = false;                        // since the last EM_QUERYCHANGED
    bool dragging = false;                       // button 1 went down in it and is still down
    SurrogateJoiner surrogates;                  // joins a character typed as two WM_CHARs
    std::unordered_map<char32_t, LONG> advances; // pixel widths of the font's characters
};

MRESULT EXPENTRY entry_field_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The cursor blinks on the field's own timer while it has the focus.
inline constexpr ULONG kBlinkTimer = 1;
inline constexpr ULONG kBlinkMillis = 500;

// --- view (entry_view.cpp) -------------------------------------------------------------------
// The rectangle the text lies in: the window less the border and margin of ES_MARGIN.
RECTL text_area(const EntryFieldState& s);
// The character shown for text[i]: '*' with ES_UNREADABLE.
char32_t shown_char(const EntryFieldState& s, std::size_t i);
// The pixel width of a character in the field's font (measured once, then cached).
LONG advance(EntryFieldState& s, HPS hps, char32_t c);
// x of the left edge of character `index`, in window coordinates.
LONG x_of(EntryFieldState& s, HPS hps, std::size_t index);
// The character boundary nearest to window x.
std::size_t index_at(EntryFieldState& s, HPS hps, LONG x);
// Scrolls so that the cursor is in view and shows it (the blink starts again), then redraws.
void reveal_cursor(EntryFieldState& s);
void redraw(const EntryFieldState& s);
// After every change of the text: EN_CHANGE (or EN_OVERFLOW first when something did not
// fit), the cursor revealed. The owner may destroy the field while told.
void text_changed(EntryFieldState& s, bool changed);

// One edit of the model unless the field is read-only, then text_changed. True when the text
// changed.
bool apply_edit(EntryFieldState& s, bool (LineEdit::*change)());

// --- painting (entry_paint.cpp), input (entry_input.cpp), clipboard (entry_clipboard.cpp) ---
MRESULT ef_on_paint(EntryFieldState& s);
MRESULT ef_on_char(EntryFieldState& s, MPARAM mp1, MPARAM mp2);
MRESULT ef_on_button_down(EntryFieldState& s, MPARAM mp1, MPARAM mp2);
MRESULT ef_on_button_dblclk(EntryFieldState& s, MPARAM mp1);
MRESULT ef_on_mouse_move(EntryFieldState& s, MPARAM mp1);
MRESULT ef_on_button_up(EntryFieldState& s);
bool copy_selection(EntryFieldState& s);
bool cut_selection(EntryFieldState& s);
bool paste_clipboard(EntryFieldState& s);

} // namespace pm::controls
