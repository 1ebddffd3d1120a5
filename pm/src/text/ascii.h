// ASCII letter case: the rule PM applies to atom names, face names, mnemonics, accelerator keys
// and list-box prefixes, none of which fold letters past ASCII.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace pm::inline text {

// `c` with A-Z made a-z; every other value (a character code of any width) unchanged.
template <typename Char>
constexpr Char lower_ascii(Char c) {
    return c >= Char('A') && c <= Char('Z') ? Char(c - Char('A') + Char('a')) : c;
}

// `c` with a-z made A-Z; every other value unchanged.
template <typename Char>
constexpr Char upper_ascii(Char c) {
    return c >= Char('a') && c <= Char('z') ? Char(c - Char('a') + Char('A')) : c;
}

inline std::string lowered_ascii(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), lower_ascii<char>);
    return out;
}

inline std::string uppered_ascii(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), upper_ascii<char>);
    return out;
}

inline bool equal_ignoring_case(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return lower_ascii(x) == lower_ascii(y); });
}

// The order of names in a list a person reads: letter case does not count.
inline bool less_ignoring_case(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return lower_ascii(x) < lower_ascii(y);
    });
}

} // namespace pm::inline text
