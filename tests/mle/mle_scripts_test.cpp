// Text in every script in the edit control: the cursor over clusters and words, right-to-left
// rows (caret, hit testing, End), and a picture of a view holding many scripts.
#include "mle_session.h"

#include "../fonts/font_files.h"
#include "gfx/png_file.h"
#include "mle/view.h"

#include <cstring>
#include <filesystem>
#include <map>

namespace pm::mle::testing {
namespace {

using MleScripts = MleSession;

struct MotionCase {
    const char* name;
    const char* text;
    LONG cursor;
    std::vector<std::pair<int, Modifiers>> keys;
    const char* after;
    LONG cursor_after;
    const char* typed = nullptr; // typed after the keys
};

constexpr Modifiers kNone = Modifiers::None;
constexpr Modifiers kCtrl = Modifiers::Ctrl;

TEST_F(MleScripts, TheCursorStepsOverWholeClusters) {
    const MotionCase cases[] = {
        {"a base and its mark", "e\xCC\x81x", 0, {{VK_RIGHT, kNone}}, "e\xCC\x81x", 2},
        {"back over the mark", "e\xCC\x81x", 2, {{VK_LEFT, kNone}}, "e\xCC\x81x", 0},
        {"delete takes the cluster", "e\xCC\x81x", 0, {{VK_DELETE, kNone}}, "x", 0},
        {"backspace takes one code point", "e\xCC\x81x", 2, {{VK_BACKSPACE, kNone}}, "ex", 1},
        {"an emoji family is one step",
         "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7!",
         0,
         {{VK_RIGHT, kNone}},
         "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7!",
         5},
        {"a flag is one step",
         "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7",
         0,
         {{VK_RIGHT, kNone}},
         "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7",
         2},
        {"a Hangul syllable of jamo",
         "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8.",
         0,
         {{VK_RIGHT, kNone}},
         "\xE1\x84\x80\xE1\x85\xA1\xE1\x86\xA8.",
         3},
        {"Devanagari vowel signs and virama stay with their letters",
         "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87",
         0,
         {{VK_RIGHT, kNone}, {VK_RIGHT, kNone}, {VK_RIGHT, kNone}, {VK_RIGHT, kNone}},
         "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87",
         6},
        {"delete before a cluster at the line end leaves the line end",
         "a\xCC\x81\r\nb",
         0,
         {{VK_DELETE, kNone}},
         "\r\nb",
         0},
        {"overwrite replaces a whole cluster", "e\xCC\x81x", 0, {{VK_INSERT, kNone}}, "ox", 1, "o"},
        {"right from a line end goes to the next line",
         "e\xCC\x81\r\nb",
         2,
         {{VK_RIGHT, kNone}},
         "e\xCC\x81\r\nb",
         3},
        {"Thai words by the dictionary",
         "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5"
         "\xE0\xB8\x84\xE0\xB8\xA3\xE0\xB8\xB1\xE0\xB8\x9A",
         0,
         {{VK_RIGHT, kCtrl}},
         "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5"
         "\xE0\xB8\x84\xE0\xB8\xA3\xE0\xB8\xB1\xE0\xB8\x9A",
         6},
        {"words and the spaces after them on a shaped line",
         "na\xC3\xAFve  caf\xC3\xA9 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
         0,
         {{VK_RIGHT, kCtrl}, {VK_RIGHT, kCtrl}},
         "na\xC3\xAFve  caf\xC3\xA9 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
         12},
        {"back over spaces and a word on a shaped line",
         "na\xC3\xAFve  caf\xC3\xA9 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
         12,
         {{VK_LEFT, kCtrl}},
         "na\xC3\xAFve  caf\xC3\xA9 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
         7},
    };
    for (const MotionCase& c : cases) {
        load(c.text);
        select(c.cursor, c.cursor);
        for (const auto& [vk, mods] : c.keys)
            host_.key(vk, mods);
        if (c.typed)
            host_.type(c.typed);
        pump();
        state().typing = TypingMode::Insert;
        EXPECT_EQ(text(), c.after) << c.name;
        EXPECT_EQ(cursor(), c.cursor_after) << c.name;
        EXPECT_EQ(anchor(), c.cursor_after) << c.name;
    }
}

// Cells of the one row of a loaded line, by place in the text.
std::map<Ipt, VisualCell> cells_by_place(MleState& s) {
    std::map<Ipt, VisualCell> cells;
    for (const VisualCell& c : s.layout.visual_cells({0, 0}))
        cells.emplace(c.ipt, c);
    return cells;
}

TEST_F(MleScripts, RightToLeftRunsAreShownReversedWithTheCaretAtTheirEdges) {
    REQUIRE_FONT_PACKAGES();
    // "abc " Hebrew alef bet gimel " def": a left-to-right line holding a right-to-left run.
    load("abc \xD7\x90\xD7\x91\xD7\x92 def");
    pump();
    MleState& s = state();
    ASSERT_TRUE(s.layout.is_bidi({0, 0}));
    const auto cells = cells_by_place(s);
    ASSERT_EQ(cells.size(), 11u);
    // The run is reversed between its neighbours, which keep their order.
    EXPECT_LT(cells.at(3).x, cells.at(6).x);
    EXPECT_LT(cells.at(6).x, cells.at(5).x);
    EXPECT_LT(cells.at(5).x, cells.at(4).x);
    EXPECT_LT(cells.at(4).x, cells.at(7).x);
    EXPECT_LT(cells.at(7).x, cells.at(8).x);

    for (const auto& [ipt, c] : cells) {
        SCOPED_TRACE(ipt);
        const bool rtl = ipt >= 4 && ipt <= 6;
        EXPECT_EQ(c.level & 1, rtl ? 1 : 0);
        // The caret before a character stands at the edge where it starts.
        EXPECT_EQ(s.layout.x_of(ipt), rtl ? c.x + c.width : c.x);
        // A point in the half where a character starts is before it, in the other after it.
        const Pixels leading = rtl ? c.x + c.width - 1 : c.x;
        const Pixels trailing = rtl ? c.x : c.x + c.width - 1;
        EXPECT_EQ(s.layout.hit({0, 0}, leading), ipt);
        EXPECT_EQ(s.layout.hit({0, 0}, trailing), ipt + 1);
    }
    // Past the right end: after the last character.
    EXPECT_EQ(s.layout.hit({0, 0}, 5000), 11);

    // The same through the mouse: a click on the right edge of alef puts the cursor before it.
    const RECTL area = text_area(s);
    const VisualCell alef = cells.at(4);
    host_.click(on_screen(static_cast<LONG>(area.xLeft + alef.x + alef.width - 1),
                          area.yTop - s.metrics->line_height() / 2));
    pump();
    EXPECT_EQ(cursor(), 4);
}

TEST_F(MleScripts, ALineStartingRightToLeftRunsFromTheRight) {
    REQUIRE_FONT_PACKAGES();
    // Hebrew shin lamed vav mem, then " abc 12".
    load("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D abc 12\r\nplain \xE2\x80\x94 5 \xE2\x82\xAC "
         "\xE2\x80\x9Cquoted\xE2\x80\x9D\r\na\xCC\x81");
    pump();
    MleState& s = state();
    const auto cells = cells_by_place(s);
    // The Hebrew word is on the right; "abc 12" left of it in its own order (the number
    // follows the Latin letters before it).
    EXPECT_GT(cells.at(0).x, cells.at(3).x);
    for (Ipt ipt = 5; ipt < 10; ++ipt)
        EXPECT_LT(cells.at(ipt).x, cells.at(ipt + 1).x) << ipt;
    EXPECT_LT(cells.at(10).x, cells.at(3).x);
    EXPECT_EQ(s.layout.x_of(0), cells.at(0).x + cells.at(0).width)
        << "the line begins at the right";
    // Home and End go to the line's logical ends whatever the order shown.
    select(3, 3);
    host_.key(VK_END);
    pump();
    EXPECT_EQ(cursor(), 11);
    host_.key(VK_HOME);
    pump();
    EXPECT_EQ(cursor(), 0);
    // Dashes, quotes and the euro need no shaper; a combining mark does.
    EXPECT_EQ(s.layout.word_boundaries(1), nullptr) << "a plain line costs nothing extra";
    EXPECT_NE(s.layout.word_boundaries(2), nullptr);
    EXPECT_FALSE(s.layout.is_bidi({2, 0}));
}

TEST_F(MleScripts, ASelectionAcrossADirectionChangeIsDrawnInPieces) {
    REQUIRE_FONT_PACKAGES();
    load("abc \xD7\x90\xD7\x91\xD7\x92 def");
    // From b to bet: b, c, the space, alef and bet are selected; gimel is not.
    select(1, 6);
    pump();
    MleState& s = state();
    const auto cells = cells_by_place(s);
    const RECTL area = text_area(s);
    const LONG y = area.yTop - 1;
    const auto selected = [&](const VisualCell& c) {
        return pixel(static_cast<LONG>(area.xLeft + c.x + c.width / 2), y) == 0x000000u;
    };
    for (const auto& [ipt, c] : cells)
        EXPECT_EQ(selected(c), ipt >= 1 && ipt < 6) << ipt;
    // Gimel lies between the selected space and the selected bet: two pieces on the screen.
    EXPECT_LT(cells.at(3).x, cells.at(6).x);
    EXPECT_LT(cells.at(6).x, cells.at(5).x);

    // A selected tab between Hebrew letters is highlighted though it draws nothing.
    load("\xD7\x90\t\xD7\x91");
    select(1, 2);
    pump();
    const VisualCell tab = cells_by_place(s).at(1);
    ASSERT_GT(tab.width, 2);
    EXPECT_TRUE(selected(tab));
    EXPECT_FALSE(selected(cells_by_place(s).at(0)));
}

// The faces the picture needs beyond the two packages every build has: fonts-noto-core,
// fonts-droid-fallback and fonts-noto-color-emoji.
bool script_fonts_installed() {
    const std::filesystem::path noto = "/usr/share/fonts/truetype/noto";
    return fonts::testing::files_exist(
        {noto / "NotoSansArabic-Regular.ttf", noto / "NotoSansDevanagari-Regular.ttf",
         noto / "NotoSansThai-Regular.ttf", noto / "NotoColorEmoji.ttf",
         "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"});
}

// Look at it: docs/mle-scripts.png is this picture.
TEST_F(MleScripts, ManyScriptsPicture) {
    REQUIRE_FONT_PACKAGES();
    if (!script_fonts_installed())
        GTEST_SKIP() << "the script and emoji fonts of tools/deps.sh are not installed";
    char font[] = "12.Helv";
    WinSetPresParam(mle_, PP_FONTNAMESIZE, static_cast<ULONG>(std::strlen(font) + 1), font);
    const std::vector<std::string> lines = {
        "Latin: Clipboard \xE2\x80\x94 na\xC3\xAFve caf\xC3\xA9, \xC5\x93uvre",
        "\xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9: \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8"
        "\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85 2024",
        "\xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA: \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D "
        "\xD7\xA2\xD7\x95"
        "\xD7\x9C\xD7\x9D",
        "Devanagari: \xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87 "
        "\xE0\xA4\xA6\xE0\xA5\x81\xE0\xA4\xA8\xE0\xA4\xBF\xE0\xA4\xAF\xE0\xA4\xBE",
        "Thai: \xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5"
        "\xE0\xB8\x84\xE0\xB8\xA3\xE0\xB8\xB1\xE0\xB8\x9A",
        "CJK: \xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C \xE6\x97\xA5\xE6\x9C\xAC"
        "\xE8\xAA\x9E",
        "Emoji: \xF0\x9F\x98\x80 \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD \xF0\x9F\x87\xA9\xF0\x9F\x87\xAA "
        "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 "
        "\xE2\x9D\xA4\xEF\xB8\x8F",
        "Mixed: abc \xD7\x90\xD7\x91\xD7\x92 def (selected across)",
    };
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    load(text);
    const Ipt mixed = state().store.line_start(7);
    select(static_cast<LONG>(mixed + 8), static_cast<LONG>(mixed + 13));
    pump();

    MleState& s = state();
    const RECTL area = text_area(s);
    const int h = s.metrics->line_height();
    for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
        int ink = 0;
        int coloured = 0;
        for (LONG y = area.yTop - (row + 1) * h; y < area.yTop - row * h; ++y)
            for (LONG x = area.xLeft; x < area.xRight; ++x) {
                const std::uint32_t p = pixel(x, y);
                ink += p != 0xFFFFFFu;
                coloured +=
                    gfx::red_of(p) != gfx::green_of(p) || gfx::green_of(p) != gfx::blue_of(p);
            }
        EXPECT_GT(ink, 150) << "row " << row;
        if (row == 6)
            EXPECT_GT(coloured, 100) << "emoji are drawn in colour";
        else
            EXPECT_EQ(coloured, 0) << "row " << row;
    }

    EXPECT_TRUE(write_picture("mle_scripts.png"));
}

} // namespace
} // namespace pm::mle::testing
