// The STRING target's Latin-1 conversions, both ways, as tables of cases.
#include "awkward_utf8.h"
#include "cliptext/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using pm::cliptext::latin1_to_utf8;
using pm::cliptext::utf8_to_latin1;
using namespace std::string_literals;

// One row of a conversion table. The strings are std::string so that a row can hold a NUL, which
// needs the s suffix: a plain literal would end at the NUL.
struct Case {
    const char* name;
    std::string input;
    std::string expected;
};

TEST(Latin1ToUtf8, EveryByteBecomesItsCodePoint) {
    // A hex escape takes in every hex digit after it, so "\xa3" and "5" must stay separate
    // literals.
    const Case cases[] = {
        {"empty", "", ""},
        {"ascii", "plain text\n", "plain text\n"},
        {"nul kept", "a\0b"s, "a\0b"s},
        {"e acute", "caf\xe9", "caf\xc3\xa9"},
        {"lowest high byte", "\x80", "\xc2\x80"},
        {"highest byte", "\xff", "\xc3\xbf"},
        {"mixed",
         "\xa3"
         "5 \xb5m",
         "\xc2\xa3"
         "5 \xc2\xb5m"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(latin1_to_utf8(c.input), c.expected) << c.name;
    }
}

TEST(Utf8ToLatin1, RepresentableCharactersSurviveOthersBecomeQuestionMarks) {
    // A valid character above 0xFF costs one '?' whatever its length, so the four bytes f0 9d 84
    // 9e give one, while f4 90 80 80, which encodes no character, gives four.
    const Case cases[] = {
        {"empty", "", ""},
        {"ascii", "plain text\n", "plain text\n"},
        {"nul kept", "a\0b"s, "a\0b"s},
        {"two-byte in range", "caf\xc3\xa9 \xc3\xbf", "caf\xe9 \xff"},
        {"euro is outside", "5\xe2\x82\xac", "5?"},
        {"four-byte character", "\xf0\x9d\x84\x9e!", "?!"},
        {"lone continuation byte", "a\x80z", "a?z"},
        {"truncated sequence at end", "a\xc3", "a?"},
        {"truncated sequence before ascii", "\xe2\x82z", "??z"},
        {"overlong slash", "\xc0\xaf", "??"},
        {"surrogate", "\xed\xa0\x80", "???"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "????"},
        {"invalid lead byte",
         "\xff"
         "a",
         "?a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8_to_latin1(c.input), c.expected) << c.name;
    }
}

TEST(Latin1RoundTrip, EveryLatin1ByteComesBack) {
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    // The trip starts from Latin-1 because the other direction loses characters. The 256 bytes
    // become 384 in between, as those from 0x80 up take two each.
    EXPECT_EQ(utf8_to_latin1(latin1_to_utf8(all)), all);
}

// The awkward sequences that every text user shares: a character keeps its Latin-1 byte or
// becomes one '?', and each byte of an invalid unit is a '?' of its own.
TEST(Utf8ToLatin1, AwkwardBytesAsTheTableSays) {
    for (const awkward_utf8::Row& row : awkward_utf8::kRows) {
        std::string expected;
        for (const awkward_utf8::Unit& unit : row.units) {
            // The limit is inclusive: U+00FF becomes the byte ff, U+0100 a '?'.
            if (unit.validity == pm::utf8::Validity::Invalid)
                expected.append(unit.length, '?');
            else
                expected += unit.code_point <= 0xFF ? static_cast<char>(unit.code_point) : '?';
        }
        EXPECT_EQ(utf8_to_latin1(row.bytes), expected) << row.name;
    }
}

} // namespace
