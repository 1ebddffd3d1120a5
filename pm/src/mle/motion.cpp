// Cursor motions.
#include "mle/motion.h"

#include "mle/char_reader.h"

#include <limits>

namespace pm::mle {

namespace {

bool space_at(const MleState& s, Ipt at) {
    const auto c = CharReader(s.store, at).peek();
    return !c || is_word_space(*c);
}

} // namespace

Ipt word_left(const MleState& s, Ipt from) {
    Ipt p = from;
    while (p > 0 && space_at(s, p - 1))
        --p;
    while (p > 0 && !space_at(s, p - 1))
        --p;
    return p;
}

Ipt word_right(const MleState& s, Ipt from) {
    CharReader reader(s.store, from);
    while (reader.peek() && !is_word_space(*reader.peek()))
        reader.advance();
    while (reader.peek() && is_word_space(*reader.peek()) && *reader.peek() != U'\n')
        reader.advance();
    if (reader.ipt() == from && reader.peek())
        reader.advance();
    return reader.ipt();
}

std::pair<Ipt, Ipt> word_around(const MleState& s, Ipt at) {
    const bool space = space_at(s, at);
    Ipt lo = at;
    while (lo > 0 && space_at(s, lo - 1) == space)
        --lo;
    CharReader reader(s.store, at);
    while (reader.peek() && is_word_space(*reader.peek()) == space && *reader.peek() != U'\n')
        reader.advance();
    return {lo, reader.ipt()};
}

Ipt row_step(MleState& s, std::int64_t rows) {
    if (s.goal_x < 0)
        s.goal_x = s.layout.x_of(s.sel.cursor);
    RowPos row = s.layout.row_of(s.sel.cursor);
    for (; rows > 0; --rows) {
        const auto next = s.layout.next_row(row);
        if (!next)
            return s.store.length();
        row = *next;
    }
    for (; rows < 0; ++rows) {
        const auto previous = s.layout.previous_row(row);
        if (!previous)
            return 0;
        row = *previous;
    }
    return s.layout.hit(row, s.goal_x);
}

Ipt row_home(MleState& s) {
    return s.layout.row_start(s.layout.row_of(s.sel.cursor));
}

Ipt row_end(MleState& s) {
    return s.layout.hit(s.layout.row_of(s.sel.cursor), std::numeric_limits<Pixels>::max() / 2);
}

} // namespace pm::mle
