// Joining WM_CHAR's surrogate halves.
#include "text/surrogates.h"

namespace pm::inline text {

namespace {

bool is_high_surrogate(char32_t u) {
    return u >= 0xD800 && u < 0xDC00;
}

bool is_low_surrogate(char32_t u) {
    return u >= 0xDC00 && u < 0xE000;
}

} // namespace

std::optional<char32_t> SurrogateJoiner::join(char32_t unit) {
    const char16_t high = high_;
    // Cleared before any return, so a high half can pair only with the very next unit.
    high_ = 0;
    if (is_high_surrogate(unit)) {
        high_ = static_cast<char16_t>(unit);
        return std::nullopt;
    }
    if (!is_low_surrogate(unit))
        return unit;
    if (!high)
        return std::nullopt;
    // 0xD83D then 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
    return 0x10000 + ((char32_t{high} - 0xD800) << 10) + (unit - 0xDC00);
}

} // namespace pm::inline text
