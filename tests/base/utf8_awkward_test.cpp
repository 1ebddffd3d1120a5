// The awkward byte sequences, one table: how each decodes (unit by unit), whether it is valid,
// what repair makes of it, where it may be cut and whether its end is an unfinished sequence.
#include "base/utf8.h"
#include "base/utf8_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pm::utf8 {
namespace {

using namespace std::string_literals;

// One unit of decoding: a character, or an invalid unit (a maximal subpart) that repair turns
// into one U+FFFD.
struct Unit {
    std::uint8_t length;
    char32_t code_point; // kReplacement for an invalid unit
    Validity validity;
};

constexpr Unit bad(std::uint8_t length) {
    return {length, kReplacement, Validity::Invalid};
}
constexpr Unit ok(std::uint8_t length, char32_t cp) {
    return {length, cp, Validity::Valid};
}

enum class End : bool { Closed, CutShort };

struct Row {
    const char* name;
    std::string bytes;
    std::vector<Unit> units;
    std::string repaired;
    End end = End::Closed;
};

const std::string R = "\xEF\xBF\xBD";

const Row kRows[] = {
    {"NUL is a character", "\0"s, {ok(1, 0)}, "\0"s},
    {"DEL", "\x7F", {ok(1, 0x7F)}, "\x7F"},
    {"stray continuation", "\x80", {bad(1)}, R},
    {"stray continuations, each its own", "\x80\xBF", {bad(1), bad(1)}, R + R},
    {"C0 overlong NUL", "\xC0\x80", {bad(1), bad(1)}, R + R},
    {"C1 overlong", "\xC1\xBF", {bad(1), bad(1)}, R + R},
    {"C2 at the end", "\xC2", {bad(1)}, R, End::CutShort},
    {"C2 before ASCII", "\xC2\x41", {bad(1), ok(1, 'A')}, R + "A"},
    {"smallest two bytes", "\xC2\x80", {ok(2, 0x80)}, "\xC2\x80"},
    {"E0 overlong", "\xE0\x80\x80", {bad(1), bad(1), bad(1)}, R + R + R},
    {"E0 at the end", "\xE0\xA0", {bad(2)}, R, End::CutShort},
    {"smallest three bytes", "\xE0\xA0\x80", {ok(3, 0x800)}, "\xE0\xA0\x80"},
    {"last before the surrogates", "\xED\x9F\xBF", {ok(3, 0xD7FF)}, "\xED\x9F\xBF"},
    {"high surrogate", "\xED\xA0\x80", {bad(1), bad(1), bad(1)}, R + R + R},
    {"low surrogate", "\xED\xBF\xBF", {bad(1), bad(1), bad(1)}, R + R + R},
    {"a real U+FFFD", "\xEF\xBF\xBD", {ok(3, 0xFFFD)}, R},
    {"three bytes cut by a lead", "\xEF\xBF\xC2\x80", {bad(2), ok(2, 0x80)}, R + "\xC2\x80"},
    {"F0 overlong", "\xF0\x8F\xBF\xBF", {bad(1), bad(1), bad(1), bad(1)}, R + R + R + R},
    {"F0 at the end", "\xF0\x90\x80", {bad(3)}, R, End::CutShort},
    {"smallest four bytes", "\xF0\x90\x80\x80", {ok(4, 0x10000)}, "\xF0\x90\x80\x80"},
    {"the last code point", "\xF4\x8F\xBF\xBF", {ok(4, 0x10FFFF)}, "\xF4\x8F\xBF\xBF"},
    {"past the last code point",
     "\xF4\x90\x80\x80",
     {bad(1), bad(1), bad(1), bad(1)},
     R + R + R + R},
    {"F5 lead", "\xF5\x80\x80\x80", {bad(1), bad(1), bad(1), bad(1)}, R + R + R + R},
    {"F8 FC FE FF", "\xF8\xFC\xFE\xFF", {bad(1), bad(1), bad(1), bad(1)}, R + R + R + R},
    {"four bytes cut by ASCII", "\xF1\x80\x80\x41", {bad(3), ok(1, 'A')}, R + "A"},
    {"leads in a row", "\xE1\x80\xC2\x62", {bad(2), bad(1), ok(1, 'b')}, R + R + "b"},
    {"a lead after a stray", "\x80\xC3\xA9", {bad(1), ok(2, 0xE9)}, R + "\xC3\xA9"},
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

class AwkwardBytes : public testing::TestWithParam<Row> {};

TEST_P(AwkwardBytes, DecodeRepairCutAndCount) {
    const Row& row = GetParam();
    std::string_view rest = row.bytes;
    std::vector<std::size_t> starts;
    bool all_valid = true;
    for (const Unit& unit : row.units) {
        ASSERT_FALSE(rest.empty());
        starts.push_back(row.bytes.size() - rest.size());
        const Decoded d = decode(rest);
        EXPECT_EQ(d.length, unit.length) << "at " << starts.back();
        EXPECT_EQ(d.code_point, unit.code_point) << "at " << starts.back();
        EXPECT_EQ(d.validity, unit.validity) << "at " << starts.back();
        if (unit.validity == Validity::Valid) {
            EXPECT_EQ(sequence_length(static_cast<unsigned char>(rest[0])), unit.length);
        }
        all_valid = all_valid && unit.validity == Validity::Valid;
        EXPECT_EQ(is_cut_short(rest, d), row.end == End::CutShort && d.length == rest.size());
        rest.remove_prefix(std::min<std::size_t>(d.length, rest.size()));
    }
    EXPECT_TRUE(rest.empty()) << "more units than the table lists";

    EXPECT_EQ(is_valid(row.bytes), all_valid);
    EXPECT_EQ(repair(row.bytes), row.repaired);
    EXPECT_EQ(count(row.repaired).code_points, row.units.size());

    // A cut never falls inside a unit, valid or not: it moves back to the unit's start.
    for (std::size_t offset = 0; offset <= row.bytes.size(); ++offset) {
        std::size_t expected = row.bytes.size();
        if (offset < row.bytes.size())
            for (const std::size_t start : starts)
                if (start <= offset)
                    expected = start;
        EXPECT_EQ(boundary_at_or_before(row.bytes, offset), expected) << "offset " << offset;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AwkwardBytes, testing::ValuesIn(kRows));

TEST(Utf8Ascii, OnlySevenBitTextIsAscii) {
    EXPECT_TRUE(is_ascii(""));
    EXPECT_TRUE(is_ascii("a\0\x7f"s));
    EXPECT_FALSE(is_ascii("caf\xc3\xa9"));
    EXPECT_FALSE(is_ascii("\x80"));
    // A high byte in every place of a run longer than one block, so the vector path and the
    // tail both see it.
    for (std::size_t at = 0; at < 40; ++at) {
        std::string text(40, 'x');
        text[at] = '\xC3';
        EXPECT_FALSE(is_ascii(text)) << at;
        EXPECT_EQ(PlainRuns(RunStops{}).length(text.data(), text.size()), at);
    }
}

} // namespace
} // namespace pm::utf8
