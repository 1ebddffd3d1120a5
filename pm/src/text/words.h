// Small rules over characters and words that parsers and fonts share.
#pragma once

#include <string_view>

namespace pm::inline text {

// C0 and C1 control characters, DEL included: they have neither glyph nor width.
constexpr bool is_control(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
}

inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// `s` without the characters of `blanks` at its two ends.
constexpr std::string_view trimmed(std::string_view s, std::string_view blanks = kWhiteSpace) {
    const std::size_t first = s.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(blanks) - first + 1);
}

} // namespace pm::inline text
