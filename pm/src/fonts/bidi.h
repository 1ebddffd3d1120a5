// Bidirectional text: the embedding levels of a line and the order its pieces are shown in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace pm::fonts {

// Whether any character is written right to left (Hebrew, Arabic and their kin, or an explicit
// right-to-left mark, embedding, override or isolate): only then is there reordering to do.
bool has_right_to_left(std::u32string_view text);

// The embedding level of each character (odd: right to left). The line runs left to right
// unless its first strong character is a right-to-left one. Empty when the text has no
// right-to-left character, where every level would be 0.
std::vector<std::uint8_t> bidi_levels(std::u32string_view text);

// The indices of `levels` in the order shown from left to right: each run at a level or above,
// from the highest level down to the lowest odd one, is reversed.
std::vector<std::size_t> visual_order(std::span<const std::uint8_t> levels);

inline bool is_right_to_left(std::uint8_t level) {
    return (level & 1) != 0;
}

} // namespace pm::fonts
