// Cursor motions.
#include "mle/motion.h"

#include "mle/char_reader.h"

#include <optional>

namespace pm::mle {

namespace {

bool space_at(const MleState& s, Ipt at) {
    const auto c = CharReader(s.store, at).peek();
    return !c || is_word_space(*c);
}

// The word boundary of a shaped line next to `from` in `direction` (+1 or -1), skipping the
// spaces after a word going right and before one going left; none for a plain line or at the
// line's ends, where the spaces rule below stands.
std::optional<Ipt> shaped_word_step(MleState& s, Ipt from, int direction) {
    const LineIndex line = s.store.line_of(from);
    const std::vector<bool>* words = s.layout.word_boundaries(line);
    const Ipt start = s.store.line_start(line);
    const Ipt length = s.store.line_length(line);
    auto offset = from - start;
    if (!words || (direction > 0 ? offset >= length : offset <= 0))
        return std::nullopt;
    const auto boundary = [&](Ipt o) { return (*words)[static_cast<std::size_t>(o)]; };
    const auto step = [&] {
        do
            offset += direction;
        while (!boundary(offset));
    };
    step();
    // Right past a word, the spaces after it go too; left past spaces, the word before them.
    if (direction > 0 ? !space_at(s, from) && offset < length && space_at(s, start + offset)
                      : offset > 0 && space_at(s, start + offset))
        step();
    return start + offset;
}

} // namespace

Ipt word_left(MleState& s, Ipt from) {
    if (const auto p = shaped_word_step(s, from, -1))
        return *p;
    Ipt p = from;
    while (p > 0 && space_at(s, p - 1))
        --p;
    while (p > 0 && !space_at(s, p - 1))
        --p;
    return p;
}

Ipt word_right(MleState& s, Ipt from) {
    if (const auto p = shaped_word_step(s, from, 1))
        return *p;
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
    return s.layout.row_last_place(s.layout.row_of(s.sel.cursor));
}

} // namespace pm::mle
