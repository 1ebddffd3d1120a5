// Where the cursor motions of the keyboard lead: by character, word, row, page and text.
#pragma once

#include "mle/mle_state.h"

namespace pm::mle {

// Words by the Unicode word rules on a shaped line, else runs of characters between spaces.
Ipt word_left(MleState& s, Ipt from);
Ipt word_right(MleState& s, Ipt from);
// The start and end of the word (or run of spaces) around `at`, for a double-click.
std::pair<Ipt, Ipt> word_around(const MleState& s, Ipt at);
// `rows` rows down (up when negative) from the cursor's row, at the goal column.
Ipt row_step(MleState& s, std::int64_t rows);
Ipt row_home(MleState& s);
Ipt row_end(MleState& s);

} // namespace pm::mle
