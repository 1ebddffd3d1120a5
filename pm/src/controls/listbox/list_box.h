// The list box class (WC_LISTBOX): its state and the parts of its window procedure.
#pragma once

#include "controls/listbox/list_model.h"
#include "core/control_state.h"
#include "pm/pmtypes.h"
#include "pm/pmwin.h"

#include <string>

namespace pm::controls {

// The state of one list box, kept in its window record.
struct ListBoxState : ControlState {
    HWND hwnd = NULLHANDLE;
    HWND scroll_bar = NULLHANDLE; // the vertical WC_SCROLLBAR child at the right
    ListModel model;              // items and the selection
    std::size_t top = 0;          // the first item shown
    LONG row_height = 1;          // pixels per row, from the font
    bool focused = false;         // draws the focus rectangle round the selected item
    bool dragging = false;        // button 1 went down on it and is still down
    std::string typed;            // type-ahead: the characters typed so far
    ULONG typed_at = 0;           // when the last of them came (ms)
};

MRESULT EXPENTRY list_box_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The scroll bar's window id.
inline constexpr USHORT kListScrollId = 0x7FF0;

// --- list_box_view.cpp -------------------------------------------------------------------------
// The rectangle the rows lie in: inside the border, left of the scroll bar.
RECTL rows_rect(const ListBoxState& s);
// Measures the rows of the list box's font (at creation and when the font changes).
void measure_rows(ListBoxState& s);
// Rows that fit wholly; at least 1.
std::size_t visible_rows(const ListBoxState& s);
// The item under window y, if any.
std::optional<std::size_t> item_at(const ListBoxState& s, LONG y);
// Scrolls to `top` (clamped so that the last page is full), updating the scroll bar, and tells
// the owner LN_SCROLL when it moved. The owner may destroy the list box while told.
void scroll_to(ListBoxState& s, std::size_t top);
// Scrolls as little as needed to show item i.
void reveal(ListBoxState& s, std::size_t i);
// Places the scroll bar and sets its range after a change of size or items.
void update_scroll_bar(ListBoxState& s);
void place_scroll_bar(const ListBoxState& s);
MRESULT lb_on_paint(const ListBoxState& s);

// --- list_box_input.cpp ----------------------------------------------------------------------
// Selects item i as the user did: reveals it and tells LN_SELECT when it changed. The owner
// may destroy the list box while told.
void select_item(ListBoxState& s, std::optional<std::size_t> i);
MRESULT lb_on_char(ListBoxState& s, MPARAM mp1, MPARAM mp2);
MRESULT lb_on_button_down(ListBoxState& s, MPARAM mp1);
MRESULT lb_on_button_dblclk(ListBoxState& s, MPARAM mp1);
MRESULT lb_on_mouse_move(ListBoxState& s, MPARAM mp1, MPARAM mp2);
MRESULT lb_on_button_up(ListBoxState& s);
MRESULT lb_on_wheel(ListBoxState& s, MPARAM mp2);
MRESULT lb_on_vscroll(ListBoxState& s, MPARAM mp2);

} // namespace pm::controls
