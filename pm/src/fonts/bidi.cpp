// The bidirectional algorithm through FriBidi, and the reordering of pieces by their levels.
#include "fonts/bidi.h"

#include <fribidi.h>

#include <algorithm>

namespace pm::fonts {

// FriBidi supplies the levels, and the display order is worked out here. bidi_levels asks
// has_right_to_left first, so text with nothing written right to left costs one scan and gives an
// empty vector; other text goes through FriBidi's type, bracket and level steps. visual_order
// needs only the levels and returns indices, moving no text itself.
bool has_right_to_left(std::u32string_view text) {
    // Nothing below Hebrew is written right to left, and most text never gets that far.
    constexpr char32_t kFirstRightToLeft = 0x0590;
    return std::any_of(text.begin(), text.end(), [](char32_t c) {
        if (c < kFirstRightToLeft)
            return false;
        const FriBidiCharType type = fribidi_get_bidi_type(c);
        return FRIBIDI_IS_RTL(type) &&
               (FRIBIDI_IS_STRONG(type) || FRIBIDI_IS_EXPLICIT(type) || FRIBIDI_IS_ISOLATE(type));
    });
}

std::vector<std::uint8_t> bidi_levels(std::u32string_view text) {
    if (!has_right_to_left(text))
        return {};
    const auto n = static_cast<FriBidiStrIndex>(text.size());
    const auto* chars = reinterpret_cast<const FriBidiChar*>(text.data());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size());
    fribidi_get_bidi_types(chars, n, types.data());
    // Reads the types filled in by the call above, so the two cannot change places.
    fribidi_get_bracket_types(chars, n, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_WLTR;
    // FriBidi returns the highest level plus one, so 0 means failure; the text then gets level 0
    // throughout, at full length.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction,
                                            levels.data()) == 0)
        return std::vector<std::uint8_t>(text.size(), 0);
    return {levels.begin(), levels.end()};
}

std::vector<std::size_t> visual_order(std::span<const std::uint8_t> levels) {
    std::vector<std::size_t> order(levels.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (levels.empty())
        return order;
    const std::uint8_t highest = *std::max_element(levels.begin(), levels.end());
    // One above the highest stands for "no odd level": levels {0, 2} give 3, and no pass runs.
    std::uint8_t lowest_odd = highest + 1;
    for (std::uint8_t l : levels)
        if (is_right_to_left(l))
            lowest_odd = std::min(lowest_odd, l);
    // Levels {0, 1, 2, 2}: the pass for 2 gives 0, 1, 3, 2 and the pass for 1 gives 0, 2, 3, 1, so
    // the level 2 pair reads forwards again.
    for (int level = highest; level >= lowest_odd; --level) {
        for (std::size_t i = 0; i < order.size();) {
            if (levels[order[i]] < level) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < order.size() && levels[order[end]] >= level)
                ++end;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i),
                         order.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    }
    return order;
}

} // namespace pm::fonts
