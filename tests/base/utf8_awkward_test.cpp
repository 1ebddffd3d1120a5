// The awkward byte sequences through the UTF-8 module itself: decoding unit by unit, validity,
// repair, counting, where a text may be cut, and whether its end is an unfinished sequence.
#include "awkward_utf8.h"
#include "base/utf8.h"
#include "base/utf8_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pm::utf8 {
namespace {

using namespace std::string_literals;

using awkward_utf8::End;
using awkward_utf8::Row;
using awkward_utf8::Unit;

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

INSTANTIATE_TEST_SUITE_P(Table, AwkwardBytes, testing::ValuesIn(awkward_utf8::kRows));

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
        EXPECT_EQ(plain_run<RunStops{}>(text.data(), text.size()), at);
    }
}

} // namespace
} // namespace pm::utf8
