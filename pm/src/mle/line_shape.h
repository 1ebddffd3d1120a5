// What a line of text needs beyond one advance per character: the shaper's advances, where
// its clusters begin and end, and the bidirectional levels of its characters.
#pragma once

#include "mle/text_store.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace pm::fonts {
class Font;
}

namespace pm::mle {

// Longer lines are laid out one advance per character, left to right, so that a huge line
// costs no more to edit than it did: shaping a line is work done again at every change.
inline constexpr Ipt kMaxShapedLine = 8 * 1024;

struct LineShape {
    // Per character of the line: its share of its cluster's advance (tabs 0, expanded by the
    // layout at their place).
    std::vector<int> advance;
    // Per boundary, 0..length: whether the cursor may stand there (not inside a cluster: a
    // base and its marks, an emoji sequence, a Hangul syllable).
    std::vector<bool> stop;
    // Per word boundary, 0..length, by the Unicode word rules (dictionary words in Thai).
    std::vector<bool> word;
    // Per character: its embedding level; empty when the line has no right-to-left character.
    std::vector<std::uint8_t> levels;
};

// The shape of `line`, or none when one advance per character, all left to right, is right for
// it (fonts::needs_shaping says no) or the line is longer than kMaxShapedLine.
std::optional<LineShape> shape_line(const TextStore& store, LineIndex line, fonts::Font& font);

} // namespace pm::mle
