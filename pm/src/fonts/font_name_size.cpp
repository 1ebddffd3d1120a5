// Reading and writing PP_FONTNAMESIZE values.
#include "fonts/font_name_size.h"

#include "text/ascii.h"
#include "text/words.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <utility>

namespace pm::fonts {
namespace {

// Converts between PP_FONTNAMESIZE text and FontSpec. Parsing cuts the value at its dots into
// size, face and attribute words, and hands back a usable spec even for a broken value. Both
// directions go through one word table, so a word added there is both read and written.
struct AttrWord {
    std::string_view word;
    FontAttr attr;
};

// Also the order in which format_font_name_size writes them.
constexpr std::array<AttrWord, 5> kAttrWords{{
    {"Bold", FontAttr::Bold},
    {"Italic", FontAttr::Italic},
    {"Outline", FontAttr::Outline},
    {"Strikeout", FontAttr::Strikeout},
    {"Underscore", FontAttr::Underscore},
}};

// An optionally signed run of decimal digits, saturated far outside the point range so that
// "99999999999999999999" reads as huge rather than wrapping round to something plausible.
std::optional<long long> parse_size(std::string_view s) {
    s = trimmed(s);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Catches an empty size and a lone sign, which would otherwise read as 0.
    if (s.empty())
        return std::nullopt;
    long long value = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Capping at each digit keeps the product near ten billion at most, so it can't overflow
        // however long the run is.
        value = std::min(value * 10 + (c - '0'), 1'000'000'000LL);
    }
    return negative ? -value : value;
}

FontAttr attr_of_word(std::string_view word) {
    word = trimmed(word);
    for (const AttrWord& a : kAttrWords)
        if (equal_ignoring_case(word, a.word))
            return a.attr;
    return FontAttr::None;
}

} // namespace

int clamp_points(long long points) {
    // Clamps while still long long, so the narrowing cast only sees values that fit an int.
    return static_cast<int>(std::clamp<long long>(points, kMinPoints, kMaxPoints));
}

FontSpec system_font_spec() {
    return {9, "WarpSans", FontAttr::None};
}

ParsedFont parse_font_name_size(std::string_view text, const FontSpec& fallback) {
    text = trimmed(text);
    const std::size_t dot = text.find('.');
    const std::optional<long long> size = parse_size(text.substr(0, dot));
    if (!size)
        return {fallback, ParseOutcome::Broken};

    const int points = clamp_points(*size);
    // Without the npos test, dot + 1 would wrap to 0 and "8" would be taken as its own face name.
    std::string_view rest =
        dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    const std::size_t face_end = rest.find('.');
    const std::string_view face = trimmed(rest.substr(0, face_end));
    if (face.empty())
        return {{points, fallback.face, fallback.attrs}, ParseOutcome::Broken};

    FontSpec font_spec{points, std::string(face), FontAttr::None};
    std::string_view words =
        face_end == std::string_view::npos ? std::string_view{} : rest.substr(face_end + 1);
    for (;;) {
        const std::size_t next = words.find('.');
        // Unknown or empty words add None, which leaves the bits unchanged.
        font_spec.attrs |= attr_of_word(words.substr(0, next));
        if (next == std::string_view::npos)
            break;
        words.remove_prefix(next + 1);
    }
    // "200.Helv" gives 144 points and Clamped; "-5.Helv" gives 1 point, also Clamped.
    return {std::move(font_spec), points == *size ? ParseOutcome::Parsed : ParseOutcome::Clamped};
}

std::string format_font_name_size(const FontSpec& font_spec) {
    std::string out = std::to_string(font_spec.points) + "." + font_spec.face;
    // Walking the table rather than the input normalises order and case: "8.Helv.italic.BOLD"
    // comes back as "8.Helv.Bold.Italic".
    for (const AttrWord& a : kAttrWords)
        if (has(font_spec.attrs, a.attr))
            out += "." + std::string(a.word);
    return out;
}

} // namespace pm::fonts
