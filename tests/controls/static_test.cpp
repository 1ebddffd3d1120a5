// The static control: text alignment, colours inherited the PM way, frames, bitmaps named by
// resource reference, and a subclassed static that paints itself.
#include "control_session.h"

#include "controls/static/static.h"
#include "pm/pmgpi.h"
#include "pm/pmres.h"
#include "pm/pmstatic.h"

#include <algorithm>

namespace pm::testing {
namespace {

// The background colour expected behind a static when no presentation parameter changes it. Pixels
// of another colour count as ink.
constexpr std::uint32_t kFace = 0xCCCCCC;

// The bounding box of the pixels of `hwnd` that differ from `background`, window coordinates.
struct Ink {
    // The start values are beyond real coordinates, so the first differing pixel sets all four
    // edges. An untouched right edge of -1 is what marks the box as empty.
    LONG left = 0x7FFFFFFF, bottom = 0x7FFFFFFF, right = -1, top = -1;
    bool empty() const { return right < 0; }
};

// Adds a way to measure where a control has drawn, so that the tests can compare places and sizes
// without depending on exact glyph shapes.
class StaticTest : public ControlSession {
protected:
    // Reads the pixels as presented through owner_, so the window must be one of its children. The
    // window rectangle starts at 0,0, which makes xRight and yTop the width and height; the edges
    // of the resulting box are inclusive.
    Ink ink(HWND hwnd, std::uint32_t background = kFace) const {
        RECTL r{};
        WinQueryWindowRect(hwnd, &r);
        Ink box;
        for (LONG y = 0; y < r.yTop; ++y)
            for (LONG x = 0; x < r.xRight; ++x)
                if (pixel(owner_, hwnd, x, y) != background) {
                    box.left = std::min(box.left, x);
                    box.right = std::max(box.right, x);
                    box.bottom = std::min(box.bottom, y);
                    box.top = std::max(box.top, y);
                }
        return box;
    }
};

struct AlignCase {
    const char* name;
    ULONG flags;
    int column; // 0 left, 1 centre, 2 right third of the window
    int row;    // 0 bottom, 1 middle, 2 top third
};

class StaticAlignment : public StaticTest, public ::testing::WithParamInterface<AlignCase> {};

// The middle of the ink is turned into a third of the window, multiplying before dividing to keep
// the integer precision: in 150 pixels a middle at 75 gives 225 / 150 = 1, the centre column. Rows
// count from the bottom, so top alignment is row 2.
TEST_P(StaticAlignment, TextLandsWhereTheFlagsSay) {
    const AlignCase c = GetParam();
    const LONG cx = 150, cy = 60;
    const HWND s = make(WC_STATIC, "Ab", SS_TEXT | c.flags, 10, 10, cx, cy, 5);
    const Ink box = ink(s);
    // An empty box still holds its start values, and a middle computed from them would mean
    // nothing.
    ASSERT_FALSE(box.empty());
    const LONG mid_x = (box.left + box.right) / 2;
    const LONG mid_y = (box.bottom + box.top) / 2;
    EXPECT_EQ(mid_x * 3 / cx, c.column) << "ink from x " << box.left << " to " << box.right;
    EXPECT_EQ(mid_y * 3 / cy, c.row) << "ink from y " << box.bottom << " to " << box.top;
}

constexpr AlignCase kAlignCases[] = {
    {"left_top", DT_LEFT | DT_TOP, 0, 2},         {"center_vcenter", DT_CENTER | DT_VCENTER, 1, 1},
    {"right_bottom", DT_RIGHT | DT_BOTTOM, 2, 0}, {"left_vcenter", DT_LEFT | DT_VCENTER, 0, 1},
    {"center_top", DT_CENTER | DT_TOP, 1, 2},
};
// The case name becomes part of the test's name, so it must be unique and contain only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Flags, StaticAlignment, ::testing::ValuesIn(kAlignCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both windows have the same size and text, so only the flag can make the ink taller. Without word
// break the text stays on one line although it is wider than the 60 pixels.
TEST_F(StaticTest, WordBreakPutsTheWordsOnLinesBelowEachOther) {
    const HWND one_line = make(WC_STATIC, "Wrap these words", SS_TEXT, 10, 100, 60, 60, 5);
    const HWND wrapped =
        make(WC_STATIC, "Wrap these words", SS_TEXT | DT_WORDBREAK, 100, 100, 60, 60, 6);
    const Ink a = ink(one_line);
    const Ink b = ink(wrapped);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_GT(b.top - b.bottom, 2 * (a.top - a.bottom)) << "three lines stand taller than one";
}

// A static looks for each parameter on itself first and then on its owner. The two colours are
// looked up separately: the second static has a foreground of its own and still takes its
// background from the owner.
TEST_F(StaticTest, ColoursComeFromOwnOrInheritedPresentationParameters) {
    const ULONG red = 0xC80000, blue = 0x0000FF;
    WinSetPresParam(owner_, PP_FOREGROUNDCOLOR, sizeof red, const_cast<ULONG*>(&red));
    const HWND inherits = make(WC_STATIC, "Text", SS_TEXT, 10, 10, 80, 30, 5);
    const HWND own = make(WC_STATIC, "Text", SS_TEXT, 100, 10, 80, 30, 6);
    WinSetPresParam(own, PP_FOREGROUNDCOLOR, sizeof blue, const_cast<ULONG*>(&blue));
    pump();
    // A lower bound is enough here, as the exact number of text pixels depends on the font.
    EXPECT_GT(count_pixels(inherits, red), 10);
    EXPECT_GT(count_pixels(own, blue), 10);
    EXPECT_EQ(count_pixels(own, red), 0);

    const ULONG yellow = 0xFFFF00;
    WinSetPresParam(owner_, PP_BACKGROUNDCOLOR, sizeof yellow, const_cast<ULONG*>(&yellow));
    // The statics were created before this change, so the new colour shows only if they are
    // repainted with it.
    pump();
    EXPECT_EQ(pixel(owner_, inherits, 1, 1), yellow) << "a change on the owner reaches it";
    EXPECT_EQ(pixel(owner_, own, 1, 1), yellow);
}

TEST_F(StaticTest, FontFromItsPresentationParameter) {
    const HWND plain =
        make(WC_STATIC, "CORVANE", SS_TEXT | DT_CENTER | DT_VCENTER, 10, 10, 140, 40, 5);
    const HWND big =
        make(WC_STATIC, "CORVANE", SS_TEXT | DT_CENTER | DT_VCENTER, 160, 10, 140, 40, 6);
    const char font[] = "14.Times New Roman";
    // The parameter is a string of point size, dot and face name, and its length includes the
    // terminating zero.
    WinSetPresParam(big, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font));
    pump();
    const Ink small_ink = ink(plain);
    const Ink big_ink = ink(big);
    ASSERT_FALSE(small_ink.empty());
    ASSERT_FALSE(big_ink.empty());
    // The words and alignment are equal, so a difference of more than 3 pixels in height comes
    // from the font alone.
    EXPECT_GT(big_ink.top - big_ink.bottom, small_ink.top - small_ink.bottom + 3);
}

TEST_F(StaticTest, ForegroundFrameOutlinesOnly) {
    const ULONG green = 0x00A000;
    const HWND s = make(WC_STATIC, "", SS_FGNDFRAME, 10, 10, 40, 30, 5);
    WinSetPresParam(s, PP_FOREGROUNDCOLOR, sizeof green, const_cast<ULONG*>(&green));
    pump();
    // Two opposite corners and the middle of the bottom edge stand for the outline; in a window of
    // 40 x 30 the last pixel is at 39,29.
    EXPECT_EQ(pixel(owner_, s, 0, 0), green);
    EXPECT_EQ(pixel(owner_, s, 39, 29), green);
    EXPECT_EQ(pixel(owner_, s, 20, 0), green);
    EXPECT_NE(pixel(owner_, s, 20, 15), green) << "the inside is left alone";
}

// A 4 x 4 bitmap: red with a blue top row.
const ULONG kPalette[16] = {0xFF0000, 0x0000FF};
// Each digit is an index into the palette, and the first string is the top row, although window
// coordinates count from the bottom.
const char* const kRows[] = {"1111", "0000", "0000", "0000"};
const PMPALETTEIMAGE kBitmap{4, 4, kPalette, kRows};

TEST_F(StaticTest, BitmapNamedByItsResourceReference) {
    PmRegisterResource(NULLHANDLE, 1000, &kBitmap);
    // The reference is the byte 0xFF followed by the id with its low byte first: 0xE8 + 0x03 * 256
    // = 1000. "#1000" names the same resource in readable form.
    const char reference[] = {char(0xFF), char(0xE8), char(0x03), 0}; // id 1000
    const HWND s = make(WC_STATIC, reference, SS_BITMAP, 10, 10, 20, 20, 5);
    const HWND by_number = make(WC_STATIC, "#1000", SS_BITMAP, 40, 10, 20, 20, 6);
    for (const HWND h : {s, by_number}) {
        // A 4 x 4 bitmap centred in 20 x 20 covers 8..11 both ways, so y = 8 is its bottom row and
        // y = 11 its blue top row.
        EXPECT_EQ(pixel(owner_, h, 9, 8), 0xFF0000U) << "centred: the red rows";
        EXPECT_EQ(pixel(owner_, h, 9, 11), 0x0000FFU) << "the top row on top";
        EXPECT_EQ(pixel(owner_, h, 1, 1), kFace) << "background around it";
    }
}

// An icon of two sizes: green 8 x 8 and blue 16 x 16, each with a transparent corner.
const ULONG kIconPalette[16] = {0x00C000, 0x0000FF};
// A dot marks a transparent pixel; digits are palette indexes as in the bitmap above.
const char* const kSmallRows[] = {".0000000", "00000000", "00000000", "00000000",
                                  "00000000", "00000000", "00000000", "00000000"};
const char* const kBigRows[] = {
    ".111111111111111", "1111111111111111", "1111111111111111", "1111111111111111",
    "1111111111111111", "1111111111111111", "1111111111111111", "1111111111111111",
    "1111111111111111", "1111111111111111", "1111111111111111", "1111111111111111",
    "1111111111111111", "1111111111111111", "1111111111111111", "1111111111111111"};
const PMPALETTEIMAGE kIconImages[] = {{8, 8, kIconPalette, kSmallRows},
                                      {16, 16, kIconPalette, kBigRows}};
// The count must match the number of images in the array.
const PMICON kIcon{2, kIconImages};

// The 8 x 8 window gets the small green image. The 20 x 20 window gets the 16 x 16 one, centred
// over 2..17, so its transparent top left corner falls on 2,17.
TEST_F(StaticTest, IconPicksTheImageThatFitsAndLeavesItsTransparentPixels) {
    PmRegisterResource(NULLHANDLE, 4077, &kIcon);
    const HWND small = make(WC_STATIC, "#4077", SS_ICON, 10, 10, 8, 8, 5);
    const HWND big = make(WC_STATIC, "#4077", SS_ICON, 40, 10, 20, 20, 6);
    EXPECT_EQ(pixel(owner_, small, 4, 4), 0x00C000U);
    EXPECT_EQ(pixel(owner_, big, 10, 10), 0x0000FFU);
    EXPECT_EQ(pixel(owner_, big, 2, 17), kFace) << "the transparent corner shows the background";
}

TEST_F(StaticTest, MissingBitmapDrawsOnlyTheBackground) {
    const HWND s = make(WC_STATIC, "#4321", SS_BITMAP, 10, 10, 20, 20, 5);
    // 400 is the full 20 x 20 area: an id that was not registered leaves no mark in the window.
    EXPECT_EQ(count_pixels(s, kFace), 400);
}

// A reference is accepted only as a whole: "#" without digits and "#12x" are refused, and so is
// 70000, which does not fit a 16-bit id. Plain text gives no id, so it can be told apart from a
// reference.
TEST_F(StaticTest, ResourceReferenceForms) {
    EXPECT_EQ(controls::resource_reference("\xFF\xE8\x03"), 1000U);
    EXPECT_EQ(controls::resource_reference("#7"), 7U);
    EXPECT_EQ(controls::resource_reference("#"), std::nullopt);
    EXPECT_EQ(controls::resource_reference("#12x"), std::nullopt);
    EXPECT_EQ(controls::resource_reference("#70000"), std::nullopt);
    EXPECT_EQ(controls::resource_reference("text"), std::nullopt);
}

// The mnemonic is the character after the tilde and matches in either case. The letter i occurs in
// the text but is not marked, and without the flag the tilde has no such meaning.
TEST_F(StaticTest, MnemonicMatchesOnlyWithDtMnemonic) {
    const HWND with = make(WC_STATIC, "~Line", SS_TEXT | DT_MNEMONIC, 10, 10, 60, 20, 5);
    const HWND without = make(WC_STATIC, "~Line", SS_TEXT, 10, 40, 60, 20, 6);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(with, WM_MATCHMNEMONIC, MPFROMSHORT('l'), nullptr)));
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(with, WM_MATCHMNEMONIC, MPFROMSHORT('L'), nullptr)));
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(with, WM_MATCHMNEMONIC, MPFROMSHORT('i'), nullptr)));
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(without, WM_MATCHMNEMONIC, MPFROMSHORT('l'), nullptr)));
    EXPECT_EQ(LONGFROMMR(WinSendMsg(with, WM_QUERYDLGCODE, nullptr, nullptr)), LONG(DLGC_STATIC));
}

// A status line's way: a static subclassed by a procedure that paints it and passes the
// rest on.
PFNWP g_static_proc = nullptr;
// Global because a window procedure has no access to the fixture; the test sets it to zero before
// use.
int g_clicks = 0;
// Painting is handled here completely and not passed on, or the static would draw over the red.
// WinBeginPaint and WinEndPaint are needed even for a plain fill, since they mark the window as
// painted and the paint message would otherwise keep coming.
MRESULT EXPENTRY red_static(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_PAINT) {
        const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
        RECTL r{};
        WinQueryWindowRect(hwnd, &r);
        WinFillRect(hps, &r, CLR_RED);
        WinEndPaint(hps);
        return nullptr;
    }
    // The click is counted and then still passed to the former procedure, so the static's own
    // handling is kept.
    if (msg == WM_BUTTON1DOWN)
        ++g_clicks;
    return g_static_proc(hwnd, msg, mp1, mp2);
}

TEST_F(StaticTest, SubclassedStaticPaintsItselfAndStillGetsClicks) {
    const HWND s = make(WC_STATIC, "", SS_TEXT, 10, 10, 100, 20, 5);
    // The former procedure is stored at once, because red_static calls through it for messages
    // other than painting.
    g_static_proc = WinSubclassWindow(s, red_static);
    g_clicks = 0;
    // The text goes through to the former procedure, which keeps it: it can be read back at the
    // end although it is not drawn.
    WinSetWindowText(s, "new text");
    pump();
    EXPECT_EQ(pixel(owner_, s, 50, 10), 0xFF0000U);
    host_.click(middle(s));
    pump();
    EXPECT_EQ(g_clicks, 1);
    char text[16] = {};
    WinQueryWindowText(s, sizeof text, text);
    EXPECT_STREQ(text, "new text");
}

} // namespace
} // namespace pm::testing
