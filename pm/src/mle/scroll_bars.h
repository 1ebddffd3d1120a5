// The edit control's scroll bars: WC_SCROLLBAR children kept in step with the view, and the
// WM_VSCROLL / WM_HSCROLL they send.
#pragma once

#include "mle/mle_state.h"

namespace pm::mle {

// The vertical bar's scale: a slider position p stands for line (lines * p / 1000), over the
// whole text, whatever its length.
inline constexpr LONG kVerticalScale = 1000;

// Makes the bars the style asks for. Without the scroll-bar class the control has none.
void create_scroll_bars(MleState& s);
// Puts the bars along the right and bottom edges, inside the border.
void place_scroll_bars(MleState& s);
void update_scroll_bars(MleState& s);

// WM_VSCROLL: a row per SB_LINEUP / SB_LINEDOWN, a page (the whole rows shown) per SB_PAGEUP /
// SB_PAGEDOWN, a jump to the line on the scale for SB_SLIDERTRACK and SB_SLIDERPOSITION.
MRESULT on_vscroll(MleState& s, MPARAM mp2);
// WM_HSCROLL, in pixels: an average character per line step, the text's width per page.
MRESULT on_hscroll(MleState& s, MPARAM mp2);

} // namespace pm::mle
