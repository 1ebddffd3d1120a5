// The edit control's scroll bars: WC_SCROLLBAR children that show the view's place. They know
// the state only; the view tells them where it is (sync_scroll_bars in view.h), and what they
// send (WM_VSCROLL / WM_HSCROLL) moves the view (view.h).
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
// Sets the sliders to the top line and x offset; `content_width` is the width the horizontal
// bar covers (the view's content_width), read only when there is that bar.
void update_scroll_bars(MleState& s, Pixels content_width);
// The horizontal bar counts in 16 bits: pixels per unit for a scroll range of `range` pixels.
Pixels horizontal_unit(Pixels range);

} // namespace pm::mle
