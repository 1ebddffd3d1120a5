// PP_FONTNAMESIZE values of any bytes: what is read lies in range, a broken value gives the
// fallback, and what is read writes back to a value that reads the same, whatever the order,
// letter case and unknown words of its attributes.
#include "fonts/font_name_size.h"

#include "fuzz_check.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace pm::fonts;
using fuzz::require;

// Two fallbacks that differ in every field, so that a result can be told to come from one.
const std::array<FontSpec, 2> kFallbacks{{
    {9, "WarpSans", FontAttr::None},
    {23, "Tms Rmn", FontAttr::Bold | FontAttr::Underscore},
}};

constexpr std::array<std::pair<std::string_view, FontAttr>, 5> kWords{{
    {"underscore", FontAttr::Underscore},
    {"STRIKEOUT", FontAttr::Strikeout},
    {"Outline", FontAttr::Outline},
    {"iTaLiC", FontAttr::Italic},
    {"bold", FontAttr::Bold},
}};

bool is_space(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The font written by hand the other way round: attribute words in the reverse of the usual
// order, in odd letter case, padded with spaces and mixed with a word no version knows.
std::string written_otherwise(const FontSpec& font) {
    std::string out = " " + std::to_string(font.points) + " . " + font.face + " .Shadow";
    for (const auto& [word, attr] : kWords) {
        if (has(font.attrs, attr)) {
            out += ". " + std::string(word) + " ";
        }
    }
    return out;
}

void check_read(const FontSpec& font) {
    require(font.points >= kMinPoints && font.points <= kMaxPoints, "the size is in range");
    require(!font.face.empty(), "a read value has a face");
    require(font.face.find('.') == std::string::npos, "a face never holds the separator");
    require(!is_space(font.face.front()) && !is_space(font.face.back()),
            "a face has no spaces around it");
    for (const FontSpec& fallback : kFallbacks) {
        const ParsedFont again = parse_font_name_size(format_font_name_size(font), fallback);
        require(again.outcome == ParseOutcome::Parsed && again.font_spec == font,
                "a written value reads back the same");
        const ParsedFont other = parse_font_name_size(written_otherwise(font), fallback);
        require(other.outcome == ParseOutcome::Parsed && other.font_spec == font,
                "attribute order, letter case, spaces and unknown words do not matter");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParsedFont a = parse_font_name_size(text, kFallbacks[0]);
    const ParsedFont b = parse_font_name_size(text, kFallbacks[1]);
    require(a.outcome == b.outcome, "the fallback does not change how a value reads");

    if (a.outcome != ParseOutcome::Broken) {
        require(a.font_spec == b.font_spec, "a readable value does not depend on the fallback");
        require(a.outcome == ParseOutcome::Parsed || a.font_spec.points == kMinPoints ||
                    a.font_spec.points == kMaxPoints,
                "a clamped size is one of the limits");
        check_read(a.font_spec);
        return 0;
    }
    for (std::size_t i = 0; i < kFallbacks.size(); ++i) {
        const FontSpec& got = (i == 0 ? a : b).font_spec;
        require(got.face == kFallbacks[i].face && got.attrs == kFallbacks[i].attrs,
                "a broken value gives the fallback's face and attributes");
        require(got.points >= kMinPoints && got.points <= kMaxPoints, "the size is in range");
    }
    // The size is the value's own when it has one, else each fallback's.
    require(a.font_spec.points == b.font_spec.points ||
                (a.font_spec.points == kFallbacks[0].points &&
                 b.font_spec.points == kFallbacks[1].points),
            "a broken value's size comes from the value or the fallback");
    return 0;
}
