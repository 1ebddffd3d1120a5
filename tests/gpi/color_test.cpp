// Colour tables: the default table, RGB mode, loading entries, LCOL_RESET, refused arguments.
#include "gpi_fixture.h"

namespace pm::gpi::testing {
namespace {

// Checks how colour numbers turn into painted RGB values, as indexes into a table or directly in
// RGB mode. The two helpers reach the screen by different routes: painted passes the colour to an
// area fill, while pel_in makes it the current colour, leaves it set and draws one pel. The tests
// reload the table or switch mode through GpiCreateLogColorTable and then paint again, so the
// state under test lives in the fixture's presentation space. Refused calls are followed by a
// check that this state has not moved.
class ColorTest : public GpiTest {
protected:
    // The RGB that WinFillRect paints for `color` in the current mode.
    gfx::Rgb painted(LONG color) {
        // The rectangle spans the whole 8 x 6 bitmap, so each call overwrites whatever a test
        // painted before.
        const RECTL all{0, 0, 8, 6};
        EXPECT_TRUE(WinFillRect(hps_, &all, color)) << color;
        return pixel(3, 3);
    }
    // The RGB that a pel in the current colour gets.
    gfx::Rgb pel_in(LONG color) {
        EXPECT_TRUE(GpiSetColor(hps_, color)) << color;
        const POINTL p{1, 1};
        EXPECT_EQ(GpiSetPel(hps_, &p), GPI_OK);
        return pixel(1, 1);
    }
};

struct DefaultColor {
    LONG index;
    gfx::Rgb rgb;
};

TEST_F(ColorTest, DefaultTableHoldsPmsClassicColours) {
    const DefaultColor table[] = {
        {CLR_WHITE, 0xFFFFFF},    {CLR_BLACK, 0x000000},    {CLR_BACKGROUND, 0xFFFFFF},
        {CLR_BLUE, 0x0000FF},     {CLR_RED, 0xFF0000},      {CLR_PINK, 0xFF00FF},
        {CLR_GREEN, 0x00FF00},    {CLR_CYAN, 0x00FFFF},     {CLR_YELLOW, 0xFFFF00},
        {CLR_NEUTRAL, 0x000000},  {CLR_DARKGRAY, 0x808080}, {CLR_DARKBLUE, 0x000080},
        {CLR_DARKRED, 0x800000},  {CLR_DARKPINK, 0x800080}, {CLR_DARKGREEN, 0x008000},
        {CLR_DARKCYAN, 0x008080}, {CLR_BROWN, 0x808000},    {CLR_PALEGRAY, 0xCCCCCC},
    };
    for (const auto& [index, rgb] : table) {
        EXPECT_EQ(painted(index), rgb) << "area in colour " << index;
        EXPECT_EQ(pel_in(index), rgb) << "pel in colour " << index;
        // The query returns the index that was set, not the RGB value it stands for.
        EXPECT_EQ(GpiQueryColor(hps_), index);
    }
    // CLR_DEFAULT is neutral in front and the background behind.
    EXPECT_EQ(pel_in(CLR_DEFAULT), 0x000000u);
    // The same constant gives opposite results by role: black for the pel, as CLR_NEUTRAL does,
    // and white for the area, as CLR_BACKGROUND does.
    EXPECT_EQ(painted(CLR_DEFAULT), 0xFFFFFFu);
}

TEST_F(ColorTest, RgbModeTakesValuesAsRgbAndResetReturnsToIndexMode) {
    ASSERT_TRUE(GpiCreateLogColorTable(hps_, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr));
    EXPECT_EQ(painted(7), 0x000007u) << "7 is red 0, green 0, blue 7";
    EXPECT_EQ(painted(15), 0x00000Fu);
    EXPECT_EQ(painted(0xCCCCCC), 0xCCCCCCu);
    EXPECT_EQ(pel_in(CLR_WHITE), 0xFFFFFFu) << "the special values keep their meaning";
    // 0x1000000 is one more than the largest 24-bit value, 0xFFFFFF.
    EXPECT_FALSE(GpiSetColor(hps_, 0x1000000));
    EXPECT_EQ(last_error(), PMERR_INVALID_COLOR);

    ASSERT_TRUE(GpiCreateLogColorTable(hps_, LCOL_RESET, LCOLF_INDRGB, 0, 0, nullptr));
    // Back in index mode 7 names the black CLR_NEUTRAL entry; in RGB mode it painted 0x000007
    // above.
    EXPECT_EQ(painted(7), 0x000000u);
    EXPECT_EQ(painted(CLR_PALEGRAY), 0xCCCCCCu);
    EXPECT_EQ(painted(CLR_DARKGRAY), 0x808080u);
    EXPECT_FALSE(GpiSetColor(hps_, 0xCCCCCC)) << "an RGB value is no index";
    EXPECT_EQ(last_error(), PMERR_INVALID_COLOR);
}

TEST_F(ColorTest, LoadingEntriesChangesOnlyThoseEntries) {
    const LONG consecutive[] = {0x111111, 0x222222};
    // The values fill consecutive entries from the start index, so the first goes to CLR_DARKGRAY
    // and the second to CLR_DARKBLUE, the entry after it.
    ASSERT_TRUE(GpiCreateLogColorTable(hps_, 0, LCOLF_CONSECRGB, CLR_DARKGRAY, 2, consecutive));
    EXPECT_EQ(painted(CLR_DARKGRAY), 0x111111u);
    EXPECT_EQ(painted(CLR_DARKBLUE), 0x222222u);
    EXPECT_EQ(painted(CLR_PALEGRAY), 0xCCCCCCu);

    const LONG pairs[] = {CLR_NEUTRAL, 0x0000AA, 20, 0x00BB00};
    // The count is in array elements, not pairs: two index and RGB pairs make 4. The start
    // argument is 0 because each pair carries its own index.
    ASSERT_TRUE(GpiCreateLogColorTable(hps_, 0, LCOLF_INDRGB, 0, 4, pairs));
    EXPECT_EQ(pel_in(CLR_DEFAULT), 0x0000AAu) << "the default foreground follows entry 7";
    EXPECT_EQ(painted(20), 0x00BB00u) << "the table grew to hold entry 20";
    EXPECT_EQ(painted(CLR_DARKGRAY), 0x111111u) << "earlier loads stay without LCOL_RESET";

    ASSERT_TRUE(GpiCreateLogColorTable(hps_, LCOL_RESET, LCOLF_INDRGB, 0, 0, nullptr));
    EXPECT_EQ(painted(CLR_DARKGRAY), 0x808080u);
    EXPECT_FALSE(GpiSetColor(hps_, 20)) << "the reset table has 16 entries again";
}

TEST_F(ColorTest, TheCurrentColourFollowsTheTableAndTheMode) {
    // Drawing in the colour already set, after the table under it changed.
    const auto pel_now = [&] {
        // Deliberately sets no colour, so the result depends on how the colour set earlier is
        // looked up now.
        const POINTL p{2, 2};
        EXPECT_EQ(GpiSetPel(hps_, &p), GPI_OK);
        return pixel(2, 2);
    };
    // The colour is set once here and not again until index 40. The changing results show that the
    // number is kept and turned into RGB when drawing.
    ASSERT_TRUE(GpiSetColor(hps_, CLR_DARKGRAY));
    const LONG reload[] = {CLR_DARKGRAY, 0x123456};
    ASSERT_TRUE(GpiCreateLogColorTable(hps_, 0, LCOLF_INDRGB, 0, 2, reload));
    EXPECT_EQ(pel_now(), 0x123456u);
    ASSERT_TRUE(GpiCreateLogColorTable(hps_, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr));
    EXPECT_EQ(pel_now(), gfx::Rgb(CLR_DARKGRAY)) << "in RGB mode the index is an RGB value";
    ASSERT_TRUE(GpiCreateLogColorTable(hps_, LCOL_RESET, LCOLF_INDRGB, 0, 0, nullptr));
    EXPECT_EQ(pel_now(), 0x808080u);
    // The index is valid but the colour is one past 0xFFFFFF, so the whole call is refused and
    // entry CLR_DARKGRAY keeps its default.
    const LONG rejected[] = {CLR_DARKGRAY, 0x1000000};
    EXPECT_FALSE(GpiCreateLogColorTable(hps_, 0, LCOLF_INDRGB, 0, 2, rejected));
    EXPECT_EQ(pel_now(), 0x808080u) << "a refused table changes nothing";

    // An index the new table lacks draws in the default foreground.
    const LONG grown[] = {40, 0x0A0B0C};
    ASSERT_TRUE(GpiCreateLogColorTable(hps_, 0, LCOLF_INDRGB, 0, 2, grown));
    ASSERT_TRUE(GpiSetColor(hps_, 40));
    EXPECT_EQ(pel_now(), 0x0A0B0Cu);
    // The reset shrinks the table while 40 is still the current colour. GpiSetColor would refuse
    // 40 now, but a colour already set falls back to black.
    ASSERT_TRUE(GpiCreateLogColorTable(hps_, LCOL_RESET, LCOLF_INDRGB, 0, 0, nullptr));
    EXPECT_EQ(pel_now(), 0x000000u);
}

// One refused call: the arguments to pass, with the element count taken from the vector's size,
// and the error expected.
struct RefusedTable {
    const char* name;
    ULONG options;
    LONG format;
    LONG start;
    std::vector<LONG> table;
    ERRORID error;
};

TEST_F(ColorTest, RefusedTablesChangeNothing) {
    // Several cases put a valid pair for CLR_DARKGRAY before the bad element, so a loader that
    // stored entries as it read them would leave 0x010101 behind. A run from 255 with two values
    // needs entry 256, one past the last allowed index. The unknown format comes with LCOL_RESET,
    // and must still leave the mode and table as they were.
    const RefusedTable cases[] = {
        {"odd pair count",
         0,
         LCOLF_INDRGB,
         0,
         {CLR_DARKGRAY, 0x010101, 3},
         PMERR_INVALID_PARAMETER},
        {"index past 255",
         0,
         LCOLF_INDRGB,
         0,
         {CLR_DARKGRAY, 0x010101, 256, 0},
         PMERR_INVALID_PARAMETER},
        {"negative index", 0, LCOLF_INDRGB, 0, {-1, 0}, PMERR_INVALID_PARAMETER},
        {"colour above 0xFFFFFF",
         0,
         LCOLF_INDRGB,
         0,
         {CLR_DARKGRAY, 0x1000000},
         PMERR_INVALID_COLOR},
        {"run past 256", 0, LCOLF_CONSECRGB, 255, {1, 2}, PMERR_INVALID_PARAMETER},
        {"negative start", 0, LCOLF_CONSECRGB, -1, {1}, PMERR_INVALID_PARAMETER},
        {"unknown format", LCOL_RESET, 7, 0, {}, PMERR_INVALID_PARAMETER},
        {"unknown option", 0x100, LCOLF_RGB, 0, {}, PMERR_INVALID_FLAG},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(GpiCreateLogColorTable(hps_, c.options, c.format, c.start,
                                            LONG(c.table.size()), c.table.data()))
            << c.name;
        EXPECT_EQ(last_error(), c.error) << c.name;
        // The cases share one presentation space, so this also confirms that the next one starts
        // from the default table.
        EXPECT_EQ(painted(CLR_DARKGRAY), 0x808080u) << c.name;
        // In RGB mode this would paint 0x000007 instead of black.
        EXPECT_EQ(painted(7), 0x000000u) << c.name << ": still in index mode";
    }
    // Kept out of the table above because a vector with two elements cannot supply a null pointer.
    EXPECT_FALSE(GpiCreateLogColorTable(hps_, 0, LCOLF_CONSECRGB, 0, 2, nullptr));
    EXPECT_EQ(last_error(), PMERR_INVALID_PARAMETER);
}

TEST_F(ColorTest, InvalidColoursAreRefusedAndTheOldOneKept) {
    ASSERT_TRUE(GpiSetColor(hps_, CLR_RED));
    // The default table ends at index 15, so 16 is the first one missing. 255 could be loaded but
    // is absent here, and the two negative numbers name no special colour.
    for (const LONG bad : {16L, 255L, -6L, -100L}) {
        EXPECT_FALSE(GpiSetColor(hps_, bad)) << bad;
        EXPECT_EQ(last_error(), PMERR_INVALID_COLOR);
        EXPECT_FALSE(GpiSetBackColor(hps_, bad)) << bad;
        EXPECT_EQ(last_error(), PMERR_INVALID_COLOR);
        const RECTL r{0, 0, 1, 1};
        EXPECT_FALSE(WinFillRect(hps_, &r, bad));
        EXPECT_EQ(last_error(), PMERR_INVALID_COLOR);
    }
    EXPECT_EQ(GpiQueryColor(hps_), CLR_RED);
    EXPECT_EQ(pixel(0, 0), 0x123456u) << "a refused fill paints nothing";
}

TEST_F(ColorTest, QueryPelAnswersInTheCurrentMode) {
    const RECTL left{0, 0, 4, 6};
    const RECTL right{4, 0, 8, 6};
    ASSERT_TRUE(WinFillRect(hps_, &left, CLR_PALEGRAY));
    // Changing the mode leaves painted pixels alone, so the left half is still 0xCCCCCC when it is
    // read below.
    ASSERT_TRUE(GpiCreateLogColorTable(hps_, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr));
    ASSERT_TRUE(WinFillRect(hps_, &right, 0x7F0001));
    const POINTL a{1, 1};
    const POINTL b{5, 1};
    // The bitmap has columns 0 to 7, so x = 8 is the first one outside.
    const POINTL outside{8, 0};
    EXPECT_EQ(GpiQueryPel(hps_, &a), 0xCCCCCC);
    EXPECT_EQ(GpiQueryPel(hps_, &b), 0x7F0001);
    EXPECT_EQ(GpiQueryPel(hps_, &outside), CLR_NOINDEX);
    ASSERT_TRUE(GpiCreateLogColorTable(hps_, LCOL_RESET, LCOLF_INDRGB, 0, 0, nullptr));
    // In index mode the stored RGB value is searched for in the table, and 0xCCCCCC matches an
    // entry exactly.
    EXPECT_EQ(GpiQueryPel(hps_, &a), CLR_PALEGRAY);
    // 0x7F0001 has no exact entry; 0x800000 is one step away in red and one in blue.
    EXPECT_EQ(GpiQueryPel(hps_, &b), CLR_DARKRED) << "the nearest entry to 0x7F0001";
}

TEST_F(ColorTest, MixesAreCheckedAndQueried) {
    EXPECT_EQ(GpiQueryMix(hps_), FM_DEFAULT);
    EXPECT_EQ(GpiQueryBackMix(hps_), BM_DEFAULT);
    EXPECT_TRUE(GpiSetMix(hps_, FM_XOR));
    EXPECT_EQ(GpiQueryMix(hps_), FM_XOR);
    EXPECT_TRUE(GpiSetBackMix(hps_, BM_OVERPAINT));
    EXPECT_EQ(GpiQueryBackMix(hps_), BM_OVERPAINT);
    EXPECT_FALSE(GpiSetMix(hps_, 99));
    EXPECT_EQ(last_error(), PMERR_INVALID_PARAMETER);
    EXPECT_FALSE(GpiSetBackMix(hps_, FM_XOR)) << "XOR is no background mix";
    EXPECT_EQ(last_error(), PMERR_INVALID_PARAMETER);
    // Both settings must survive the refused calls above.
    EXPECT_EQ(GpiQueryMix(hps_), FM_XOR);
    EXPECT_EQ(GpiQueryBackMix(hps_), BM_OVERPAINT);
}

} // namespace
} // namespace pm::gpi::testing
