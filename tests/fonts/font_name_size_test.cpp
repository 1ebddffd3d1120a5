// PP_FONTNAMESIZE values: reading valid, odd and broken ones, clamping sizes, writing them back.
#include "fonts/font_name_size.h"

#include <gtest/gtest.h>

namespace pm::fonts {
namespace {

// The face "WarpSans" appears in none of the inputs below, so finding it in a result proves that
// the fallback supplied the face.
const FontSpec kFallback{9, "WarpSans", FontAttr::None};

// The outcome tells how much of the text could be used. Parsed means that size and face were both
// read, Clamped that the size had to be moved into range, and Broken that the face or the size was
// missing. A missing face outranks clamping: "0" gives size 1 with the fallback face and counts as
// Broken, not Clamped.
TEST(FontNameSize, ParsesValuesOfEveryShape) {
    using A = FontAttr;
    struct Case {
        const char* text;
        FontSpec expect;
        ParseOutcome outcome;
    };
    // The first part must be a number as a whole, so "8x.Helv" is refused while "+10" and "010"
    // both read as 10. A number with far too many digits for an int must end at 144 like any other
    // large size instead of wrapping round. Empty and unknown attribute words are skipped without
    // spoiling the outcome, as "10.Helv..Bold" shows.
    const Case cases[] = {
        {"8.Helv", {8, "Helv", A::None}, ParseOutcome::Parsed},
        {"12.Courier.Strikeout.Underscore",
         {12, "Courier", A::Strikeout | A::Underscore},
         ParseOutcome::Parsed},
        {"14.Times New Roman", {14, "Times New Roman", A::None}, ParseOutcome::Parsed},
        {"10.System Proportional", {10, "System Proportional", A::None}, ParseOutcome::Parsed},
        {"9.Helv.Bold.Italic.Outline",
         {9, "Helv", A::Bold | A::Italic | A::Outline},
         ParseOutcome::Parsed},
        {"9.Helv.Underscore.Bold", {9, "Helv", A::Underscore | A::Bold}, ParseOutcome::Parsed},
        // Odd but readable: letter case of attributes, spaces around parts, unknown words.
        {"10.Helv.bold.ITALIC", {10, "Helv", A::Bold | A::Italic}, ParseOutcome::Parsed},
        {"  11 . Tms Rmn . Strikeout ", {11, "Tms Rmn", A::Strikeout}, ParseOutcome::Parsed},
        {"10.Helv.Shadow.Bold", {10, "Helv", A::Bold}, ParseOutcome::Parsed},
        {"10.Helv.", {10, "Helv", A::None}, ParseOutcome::Parsed},
        {"10.Helv..Bold", {10, "Helv", A::Bold}, ParseOutcome::Parsed},
        {"+10.Helv", {10, "Helv", A::None}, ParseOutcome::Parsed},
        {"010.Courier", {10, "Courier", A::None}, ParseOutcome::Parsed},
        // Sizes are whole points: "8.5" reads as a face called "5", which the registry then
        // replaces by the default face because nothing is installed under that name.
        {"8.5.Helv", {8, "5", A::None}, ParseOutcome::Parsed},
        // Sizes outside 1..144 are clamped.
        {"0.Helv", {1, "Helv", A::None}, ParseOutcome::Clamped},
        {"-5.Helv", {1, "Helv", A::None}, ParseOutcome::Clamped},
        {"100000.Helv", {144, "Helv", A::None}, ParseOutcome::Clamped},
        {"99999999999999999999999.Helv", {144, "Helv", A::None}, ParseOutcome::Clamped},
        {"145.Courier.Bold", {144, "Courier", A::Bold}, ParseOutcome::Clamped},
        // A size but no face: the fallback face at that size.
        {"12", {12, "WarpSans", A::None}, ParseOutcome::Broken},
        {"12.", {12, "WarpSans", A::None}, ParseOutcome::Broken},
        {"12. .Bold", {12, "WarpSans", A::None}, ParseOutcome::Broken},
        {"0", {1, "WarpSans", A::None}, ParseOutcome::Broken},
        // No size at all: the fallback.
        {"", kFallback, ParseOutcome::Broken},
        {"Helv", kFallback, ParseOutcome::Broken},
        {".Helv", kFallback, ParseOutcome::Broken},
        {"x8.Helv", kFallback, ParseOutcome::Broken},
        {"8x.Helv", kFallback, ParseOutcome::Broken},
        {"-.Helv", kFallback, ParseOutcome::Broken},
        {"\xFF\xFE.\x01", kFallback, ParseOutcome::Broken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The fallback is handed in by the caller, so a result takes from it either the face
        // alone, as for "12", or the whole spec, as for "Helv".
        const ParsedFont parsed = parse_font_name_size(c.text, kFallback);
        EXPECT_EQ(parsed.font_spec, c.expect);
        EXPECT_EQ(parsed.outcome, c.outcome);
    }
}

// The attributes are flags in one value, so the order in which they were combined is lost. The
// text therefore has an order of its own: Bold, Italic, Outline, Strikeout, Underscore. Underscore
// | Strikeout is written as ".Strikeout.Underscore".
TEST(FontNameSize, FormatsInTheFixedAttributeOrder) {
    using A = FontAttr;
    struct Case {
        FontSpec font_spec;
        const char* text;
    };
    const Case cases[] = {
        {{8, "Helv", A::None}, "8.Helv"},
        {{12, "Courier", A::Underscore | A::Strikeout}, "12.Courier.Strikeout.Underscore"},
        {{14, "Times New Roman", A::Outline | A::Underscore},
         "14.Times New Roman.Outline.Underscore"},
        {{9, "Helv", A::Underscore | A::Strikeout | A::Outline | A::Italic | A::Bold},
         "9.Helv.Bold.Italic.Outline.Strikeout.Underscore"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(format_font_name_size(c.font_spec), c.text);
        // Reads the written text back, so the formatter and the parser are held to the same
        // spelling.
        EXPECT_EQ(parse_font_name_size(c.text, kFallback).font_spec, c.font_spec);
    }
}

TEST(FontNameSize, EveryAttributeCombinationSurvivesARoundTrip) {
    // Five attributes give 2^5 = 32 combinations. The cast relies on the flags filling the lowest
    // five bits: 0 is written as "10.Tms Rmn", and 31 has all five words after the face. The face
    // contains a space, so every round also checks that the space survives.
    for (unsigned bits = 0; bits < 32; ++bits) {
        const FontSpec font_spec{10, "Tms Rmn", static_cast<FontAttr>(bits)};
        SCOPED_TRACE(format_font_name_size(font_spec));
        const ParsedFont parsed = parse_font_name_size(format_font_name_size(font_spec), kFallback);
        EXPECT_EQ(parsed.font_spec, font_spec);
        EXPECT_EQ(parsed.outcome, ParseOutcome::Parsed);
    }
}

} // namespace
} // namespace pm::fonts
