// The edit control's view through the real loop: lines, the first character, WM_VSCROLL and
// its scroll bar, word wrap, fonts, and what is drawn.
#include "mle_session.h"

#include "controls/scrollbar/scroll_bar.h"
#include "core/control_state.h"
#include "gfx/bitmap.h"
#include "gfx/png_file.h"
#include "mle/view.h"
#include "pm/pmscroll.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace pm::mle::testing {
namespace {

using MleView = MleSession;

// Line ends stand between the lines and not after the last, so the control counts exactly n lines
// and the last index is n - 1: 200 lines put 199 at the bottom of the scrolling tests.
std::string numbered_lines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "line " + std::to_string(i) + (i + 1 < n ? "\r\n" : "");
    return text;
}

// One logical line however many words, with a space after every word, the last included. Words
// grow with their number: 400 of them make 10 * 6 + 90 * 7 + 300 * 8 = 3090 characters.
std::string paragraph(int words) {
    std::string text;
    for (int i = 0; i < words; ++i)
        text += "word" + std::to_string(i) + " ";
    return text;
}

// A line end counts as one character, so the four lines start at 0, 6, 13 and 14 and the text ends
// at 18. The third line is empty: its start, 13, is its own line end.
TEST_F(MleView, LineMessages) {
    load("first\nsecond\n\nlast");
    select(7, 7);
    struct Case {
        ULONG msg;
        LONG arg;
        LONG expected;
    };
    // MLM_CHARFROMLINE takes a line number, while the other two messages take a character offset.
    // MLM_QUERYLINELENGTH of 7 is thus the length of the line holding offset 7: 6, without its
    // line end. Line numbers and offsets beyond the text are clamped to the last line.
    const Case cases[] = {
        {MLM_CHARFROMLINE, -3, 0},    {MLM_CHARFROMLINE, 0, 0},     {MLM_CHARFROMLINE, 1, 6},
        {MLM_CHARFROMLINE, 2, 13},    {MLM_CHARFROMLINE, 3, 14},    {MLM_CHARFROMLINE, 4, 14},
        {MLM_CHARFROMLINE, 1000, 14}, {MLM_LINEFROMCHAR, 0, 0},     {MLM_LINEFROMCHAR, 5, 0},
        {MLM_LINEFROMCHAR, 6, 1},     {MLM_LINEFROMCHAR, 13, 2},    {MLM_LINEFROMCHAR, 18, 3},
        {MLM_LINEFROMCHAR, 500, 3},   {MLM_LINEFROMCHAR, -1, 1}, // the cursor's line
        {MLM_QUERYLINELENGTH, 0, 5},  {MLM_QUERYLINELENGTH, 7, 6},  {MLM_QUERYLINELENGTH, 13, 0},
        {MLM_QUERYLINELENGTH, 16, 4}, {MLM_QUERYLINELENGTH, -1, 6},
    };
    EXPECT_EQ(send(MLM_QUERYLINECOUNT), 4);
    for (const Case& c : cases)
        EXPECT_EQ(send(c.msg, MPFROMLONG(c.arg)), c.expected)
            << std::hex << c.msg << std::dec << " " << c.arg;
}

TEST_F(MleView, SetFirstCharPutsItsLineOnTop) {
    load(numbered_lines(200));
    // The offset is asked of the control rather than computed. Adding 3 below aims into the middle
    // of the line, and the first character shown must still be the line's start.
    const LONG line50 = send(MLM_CHARFROMLINE, MPFROMLONG(50));
    EXPECT_EQ(send(MLM_SETFIRSTCHAR, MPFROMLONG(line50 + 3)), TRUE);
    EXPECT_EQ(send(MLM_QUERYFIRSTCHAR), line50);
    EXPECT_EQ(top_line(), 50);
    send(MLM_SETFIRSTCHAR, MPFROMLONG(send(MLM_QUERYTEXTLENGTH) + 10));
    EXPECT_EQ(top_line(), 199) << "past the end: the last line";
    send(MLM_SETFIRSTCHAR, MPFROMLONG(send(MLM_CHARFROMLINE, MPFROMLONG(-3))));
    EXPECT_EQ(top_line(), 0) << "a negative line's first character is the text's";
}

TEST_F(MleView, VerticalScrollCommands) {
    load(numbered_lines(200));
    // The page is whatever number of rows fits the window with the current font, so the expected
    // values follow it instead of a fixed count.
    const LONG page = visible_rows(state());
    ASSERT_GT(page, 2);
    // The slider position travels in the low half of mp2 and the command in the high half. Each
    // call returns the new top line, and the expectations build on one another, so their order
    // matters.
    const auto scroll = [&](USHORT command, USHORT position = 0) {
        WinSendMsg(mle_, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), MPFROM2SHORT(position, command));
        return top_line();
    };
    EXPECT_EQ(scroll(SB_LINEDOWN), 1);
    EXPECT_EQ(scroll(SB_LINEDOWN), 2);
    EXPECT_EQ(scroll(SB_LINEUP), 1);
    EXPECT_EQ(scroll(SB_PAGEDOWN), 1 + page);
    EXPECT_EQ(scroll(SB_PAGEUP), 1);
    EXPECT_EQ(scroll(SB_LINEUP), 0);
    EXPECT_EQ(scroll(SB_LINEUP), 0) << "stops at the start";
    EXPECT_EQ(scroll(SB_SLIDERPOSITION, 500), 100) << "position 500 of 200 lines: line 100";
    // The bar keeps the position that was sent.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(state().vscroll, SBM_QUERYPOS, nullptr, nullptr)), 500);
    EXPECT_EQ(scroll(SB_SLIDERTRACK, 250), 50);
    EXPECT_EQ(scroll(SB_SLIDERPOSITION, 1000), 199);
    // The last line may stand at the top of the window with empty rows under it; scrolling stops
    // there, not when the last page is full.
    EXPECT_EQ(scroll(SB_LINEDOWN), 199) << "stops at the last line";
    EXPECT_EQ(scroll(SB_ENDSCROLL), 199);
}

// The control's own scroll bar, clicked: an arrow scrolls one line, the shaft one page.
TEST_F(MleView, ScrollBarClicksScrollALineAndAPage) {
    load(numbered_lines(200));
    pump();
    SWP bar{};
    ASSERT_TRUE(WinQueryWindowPos(state().vscroll, &bar));
    // The bar's width is also the height of its arrows. With y counted up from the bottom, arrow /
    // 2 is the middle of the lower arrow.
    const LONG arrow = bar.cx; // square arrow buttons
    host_.click(on_screen(bar.x + bar.cx / 2, bar.y + arrow / 2));
    pump();
    EXPECT_EQ(top_line(), 1);
    host_.click(on_screen(bar.x + bar.cx / 2, bar.y + arrow + 3));
    pump();
    EXPECT_EQ(top_line(), 1 + visible_rows(state()));
}

TEST_F(MleView, WheelScrollsThreeRowsANotch) {
    load(numbered_lines(50));
    // Negative notches go towards the end of the text: two of them make 2 * 3 = 6 rows, and one
    // positive notch comes back to 3.
    host_.wheel(on_screen(100, 100), -2);
    pump();
    EXPECT_EQ(top_line(), 6);
    host_.wheel(on_screen(100, 100), 1);
    pump();
    EXPECT_EQ(top_line(), 3);
}

TEST_F(MleView, WordWrapBreaksAfterSpacesWithinTheWidth) {
    load(paragraph(60));
    EXPECT_EQ(send(MLM_QUERYWRAP), FALSE);
    send(MLM_SETWRAP, MPFROMLONG(TRUE));
    EXPECT_EQ(send(MLM_QUERYWRAP), TRUE);
    Layout& layout = state().layout;
    const auto rows = layout.row_count(0);
    ASSERT_GT(rows, 3);
    // For each row after the first, the character just before its start is exported and must be a
    // space: the break comes after the space, which stays with the upper row.
    for (std::int64_t r = 0; r < rows; ++r) {
        const Ipt start = layout.row_start({0, r});
        const Ipt end = layout.row_end({0, r});
        if (r > 0) {
            char before[8] = {};
            IPT at = static_cast<IPT>(start - 1);
            ULONG count = 1;
            // The import/export buffer is set before the export that fills it. Its size of one
            // byte matches the single character asked for.
            send(MLM_SETIMPORTEXPORT, MPFROMP(before), MPFROMLONG(1));
            send(MLM_EXPORT, MPFROMP(&at), MPFROMP(&count));
            EXPECT_EQ(before[0], ' ') << "row " << r << " starts after a space";
        }
        // Right edge of the last character that is not a space. Spaces at a row's end may reach
        // past the width, so counting them would fail rows that are wrapped correctly.
        Pixels right = 0;
        layout.walk_row({0, r}, 0, 1 << 30, [&](const PlacedChar& c) {
            if (c.c != U' ')
                right = c.x + c.width;
        });
        EXPECT_LE(right, layout.width()) << "row " << r << " (" << start << ".." << end << ") fits";
    }
    EXPECT_EQ(send(MLM_QUERYLINECOUNT), 1) << "lines are the text's own";
    // The paragraph is a single line, so the scroll by one lands inside it: the first character
    // shown is the start of row 1, not of a line.
    WinSendMsg(mle_, WM_VSCROLL, MPFROMSHORT(FID_VERTSCROLL), MPFROM2SHORT(0, SB_LINEDOWN));
    EXPECT_EQ(send(MLM_QUERYFIRSTCHAR), layout.row_start({0, 1})) << "a line step is one row";
}

TEST_F(MleView, AWordLongerThanTheRowBreaksBetweenCharacters) {
    // With no space to break at, the 500 characters must still be split. The first row has to hold
    // more than 10 of them, and its last one, at first_end - 1, has to end within the width.
    load(std::string(500, 'x'));
    send(MLM_SETWRAP, MPFROMLONG(TRUE));
    Layout& layout = state().layout;
    ASSERT_GT(layout.row_count(0), 1);
    const Ipt first_end = layout.row_end({0, 0});
    EXPECT_GT(first_end, 10);
    EXPECT_LE(layout.x_of(first_end - 1) + state().metrics->width(U'x', 0), layout.width());
}

// Turning the wrap on or off keeps the first line shown in view, the cursor too when it was
// shown, and never leaves rows empty below the text while text lies above the top: the scroll
// bar's slider then stands where the top is and covers its share of the shaft.
TEST_F(MleView, ChangingTheWrapKeepsTheFirstLineAndTheCursorInView) {
    // Places are a line and a character offset in it; the paragraph is line 1.
    struct Place {
        LONG line;
        LONG offset;
    };
    // Each case starts in the mode `from`, is scrolled into place, and is then switched to the
    // other mode. `cursor_shown` must hold both before and after the switch.
    struct Case {
        const char* what;
        int lines_after; // numbered lines after the paragraph
        WrapMode from;
        Place cursor;
        std::optional<Place> first; // put on top after the cursor was placed
        LONG expected_top;          // the top line afterwards
        bool cursor_shown;
    };
    // Offset 1800 of the paragraph's 3090 characters: far enough down, when wrapped, that showing
    // the cursor scrolls "first" out of the window.
    const Place deep{1, 1800};
    const Case cases[] = {
        {"wrap off, scrolled into the paragraph of a short text: all of it shown", 1, WrapMode::On,
         deep, std::nullopt, 0, true},
        {"wrap off, scrolled into the paragraph of a long text: its line on top", 200, WrapMode::On,
         deep, std::nullopt, 1, true},
        {"wrap on, a numbered line on top: it stays on top",
         200,
         WrapMode::Off,
         {60, 2},
         Place{60, 0},
         60,
         true},
        {"wrap off with the cursor scrolled away: the line shown first stays",
         200,
         WrapMode::On,
         {150, 0},
         Place{1, 900},
         1,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The mode is set afresh for each case because the control is shared and the previous case
        // left it switched.
        send(MLM_SETWRAP, MPFROMLONG(c.from == WrapMode::On));
        std::string text = "first\r\n" + paragraph(400);
        for (int i = 0; i < c.lines_after; ++i)
            text += "\r\nline " + std::to_string(i + 2);
        load(text);
        MleState& s = state();
        // Asks the control for the line's start, so it gives right offsets only after this case's
        // text is loaded.
        const auto ipt = [&](Place p) {
            return send(MLM_CHARFROMLINE, MPFROMLONG(p.line)) + p.offset;
        };
        const LONG at = ipt(c.cursor);
        // Placing the cursor scrolls it into view, so this comes before MLM_SETFIRSTCHAR; the
        // other way round, the wanted top line would be lost again.
        select(at, at);
        if (c.first)
            send(MLM_SETFIRSTCHAR, MPFROMLONG(ipt(*c.first)));
        pump();
        ASSERT_NE(top_line(), 0) << "the first line is not shown";
        ASSERT_EQ(cursor_rect(s).has_value(), c.cursor_shown);
        const LONG first_shown = top_line();
        // The opposite of the starting mode: a case that began without wrap sends TRUE.
        send(MLM_SETWRAP, MPFROMLONG(c.from == WrapMode::Off));
        pump();
        EXPECT_EQ(top_line(), c.expected_top) << "the line shown first was " << first_shown;
        EXPECT_EQ(cursor_rect(s).has_value(), c.cursor_shown);
        EXPECT_EQ(cursor(), at) << "the cursor does not move";

        const auto* bar = control_state_as<controls::ScrollBarState>(s.vscroll);
        ASSERT_NE(bar, nullptr);
        SWP swp{};
        WinQueryWindowPos(s.vscroll, &swp);
        // For a vertical bar the length is its height and the thickness its width, hence cy before
        // cx.
        const controls::ScrollLayout parts = bar->model.layout(swp.cy, swp.cx);
        ASSERT_TRUE(parts.has_slider());
        const LONG lines = send(MLM_QUERYLINECOUNT);
        const int shaft = parts.shaft_end - parts.shaft_begin;
        const int slider = parts.slider_end - parts.slider_begin;
        // Capped at 1 for a text that fits: the first case has only 3 lines, and its slider fills
        // the shaft. The count is of the text's lines, even while wrapped.
        const double share = std::min(1.0, double(visible_rows(s)) / double(lines));
        EXPECT_NEAR(slider, std::max<double>(controls::kMinSliderLength, shaft * share), 2)
            << "the slider's share of the shaft";
        EXPECT_NEAR(parts.slider_begin - parts.shaft_begin,
                    parts.travel() * double(top_line()) / double(lines), 2)
            << "the slider stands at the top line";
    }
}

// A change under wrap may take a word away from the row before it: the rows above the changed
// one are drawn again, so the window shows what a full repaint shows.
TEST_F(MleView, AnEditUnderWrapRedrawsTheRowsBeforeIt) {
    // At least five rows are needed, so that row 3 has a row before it to change and another after
    // it.
    send(MLM_SETWRAP, MPFROMLONG(TRUE));
    load(paragraph(80));
    MleState& s = state();
    Layout& layout = s.layout;
    ASSERT_GT(layout.row_count(0), 4);
    // The space before row 3 joins the row's first word to the last word of row 2, which then
    // no longer fits there: row 2 loses that word while the change starts on row 3.
    const Ipt space = layout.row_start({0, 3}) - 1;
    // Selects just that space. The pump then paints this state, so the next paint has to cover
    // only what the deletion invalidated.
    select(static_cast<LONG>(space), static_cast<LONG>(space) + 1);
    pump();
    send(MLM_CLEAR);
    // After the deletion the same offset holds the first letter of row 3's old first word, now the
    // middle of the joined word.
    ASSERT_EQ(screen_index(s, layout.row_of(space)), 3)
        << "the change starts on the row after the one that changed";
    pump();
    // A snapshot of what the edit's own repaint left on the screen. The whole window is then
    // invalidated and painted again, and the index `i` below walks the pixels in the same order as
    // they were stored.
    std::vector<std::uint32_t> after_edit;
    for (LONG y = 0; y < kHeight; ++y)
        for (LONG x = 0; x < kWidth; ++x)
            after_edit.push_back(pixel(x, y));
    WinInvalidateRect(mle_, nullptr, FALSE);
    pump();
    std::size_t differing = 0;
    for (LONG y = 0, i = 0; y < kHeight; ++y)
        for (LONG x = 0; x < kWidth; ++x, ++i)
            differing += after_edit[static_cast<std::size_t>(i)] != pixel(x, y);
    EXPECT_EQ(differing, 0u) << "pixels that only a full repaint brought up to date";
}

// A subclass of the control sees WM_PRESPARAMCHANGED first and, once it passes it on, the
// control has the new font.
PFNWP g_control_proc = nullptr;
// One "before>after" entry for each font change that reaches the watcher.
std::vector<std::string> g_fonts_seen;

// The font is queried on both sides of the call to the control's own procedure, which is what
// applies the change. The queries come back through this procedure as MLM_QUERYFONT and are passed
// straight on, so they do not recurse.
MRESULT EXPENTRY font_watcher(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_PRESPARAMCHANGED || ULONGFROMMP(mp1) != PP_FONTNAMESIZE)
        return g_control_proc(hwnd, msg, mp1, mp2);
    FATTRS before{};
    WinSendMsg(hwnd, MLM_QUERYFONT, MPFROMP(&before), nullptr);
    const MRESULT result = g_control_proc(hwnd, msg, mp1, mp2);
    FATTRS after{};
    WinSendMsg(hwnd, MLM_QUERYFONT, MPFROMP(&after), nullptr);
    g_fonts_seen.push_back(std::string(before.szFacename) + ">" + after.szFacename);
    return result;
}

TEST_F(MleView, FontNameSizeIsAppliedAndReported) {
    // The list is global and would keep entries from an earlier run of the test.
    g_fonts_seen.clear();
    g_control_proc = WinSubclassWindow(mle_, font_watcher);
    ASSERT_NE(g_control_proc, nullptr);
    const char courier[] = "12.Courier";
    ASSERT_TRUE(WinSetPresParam(mle_, PP_FONTNAMESIZE, sizeof courier, const_cast<char*>(courier)));
    const char helv[] = "8.Helv";
    ASSERT_TRUE(WinSetPresParam(mle_, PP_FONTNAMESIZE, sizeof helv, const_cast<char*>(helv)));
    ASSERT_EQ(g_fonts_seen.size(), 2u);
    // Only the second entry is compared in full; the first begins with the control's default font.
    EXPECT_EQ(g_fonts_seen[1], "Courier>Helv");
    char value[96] = {};
    EXPECT_GT(
        WinQueryPresParam(mle_, PP_FONTNAMESIZE, 0, nullptr, sizeof value, value, QPF_NOINHERIT),
        0u);
    EXPECT_STREQ(value, "8.Helv");
    FATTRS attrs{};
    EXPECT_EQ(send(MLM_QUERYFONT, MPFROMP(&attrs)), TRUE);
    EXPECT_STREQ(attrs.szFacename, "Helv");
    EXPECT_EQ(attrs.lMaxBaselineExt, state().metrics->line_height());
}

TEST_F(MleView, SetFontBecomesThePresentationParameter) {
    const char big[] = "14.Courier";
    // Setting 14.Courier serves to obtain a valid FATTRS for it; the control is then moved to
    // another font so that MLM_SETFONT has something to change.
    WinSetPresParam(mle_, PP_FONTNAMESIZE, sizeof big, const_cast<char*>(big));
    FATTRS courier14{};
    send(MLM_QUERYFONT, MPFROMP(&courier14));
    const char small[] = "8.Helv";
    WinSetPresParam(mle_, PP_FONTNAMESIZE, sizeof small, const_cast<char*>(small));
    // Kept as a number, since the metrics follow the font and will have changed by the comparison.
    const int small_height = state().metrics->line_height();
    EXPECT_EQ(send(MLM_SETFONT, MPFROMP(&courier14)), TRUE);
    FATTRS now{};
    send(MLM_QUERYFONT, MPFROMP(&now));
    EXPECT_STREQ(now.szFacename, "Courier");
    EXPECT_EQ(now.lMaxBaselineExt, courier14.lMaxBaselineExt);
    EXPECT_GT(state().metrics->line_height(), small_height);
    char value[96] = {};
    WinQueryPresParam(mle_, PP_FONTNAMESIZE, 0, nullptr, sizeof value, value, QPF_NOINHERIT);
    EXPECT_STREQ(value, "14.Courier");
    FATTRS bad = courier14;
    // The record length must match the structure, so an otherwise valid font is refused.
    bad.usRecordLength = 3;
    EXPECT_EQ(send(MLM_SETFONT, MPFROMP(&bad)), FALSE);
}

// Wrapped text with a selection over a line end, drawn: the selection inverted, the rest black
// on white inside a sunken border. Also written out as a PNG to look at.
TEST_F(MleView, DrawsWrappedTextWithAnInvertedSelection) {
    load("The quick brown fox jumps over the lazy dog, and then it runs far away into the "
         "woods where nobody sees it again.\r\nA second paragraph\tafter a tab.\r\nThird.");
    send(MLM_SETWRAP, MPFROMLONG(TRUE));
    // Offset 10 is the start of "brown". The first paragraph has 113 characters, so the second
    // starts at 114 and 140 falls 26 characters into it, past its tab: the selection covers both a
    // line end and a tab.
    select(10, 140);
    pump();
    MleState& s = state();
    const RECTL area = text_area(s);
    const int h = s.metrics->line_height();
    ASSERT_GT(s.layout.row_count(0), 1);
    // Row 0 starts before the selection (unselected at its left), row 1 is selected whole.
    EXPECT_EQ(pixel(area.xLeft + 1, area.yTop - h - 1), 0x000000u)
        << "selected: black behind white";
    EXPECT_EQ(pixel(area.xLeft + 1, area.yTop - 1), 0xFFFFFFu) << "unselected: white";
    EXPECT_EQ(pixel(area.xRight - 2, area.yBottom + 2), 0xFFFFFFu) << "below the text: white";
    // y counts up from the bottom, so this is the top left corner and the next check the bottom
    // right one.
    EXPECT_EQ(pixel(0, kHeight - 1), 0x808080u) << "the border's outer dark edge";
    EXPECT_EQ(pixel(kWidth - 1, 0), 0xFFFFFFu) << "the border's outer light edge";
    int dark = 0;
    for (LONG x = area.xLeft; x < area.xLeft + 60; ++x)
        for (LONG y = area.yTop - h; y < area.yTop; ++y)
            dark += pixel(x, y) != 0xFFFFFFu;
    EXPECT_GT(dark, 20) << "glyphs are drawn on the first row";

    EXPECT_TRUE(write_picture("mle_wrap_selection.png"));
}

TEST_F(MleView, TypingRedrawsOnlyTheChangedRow) {
    load(numbered_lines(30));
    // Both pumps are needed: loading and moving the cursor each leave areas to paint, and the
    // update region must be empty before the key.
    pump();
    select(3, 3);
    pump();
    RECTL update{};
    ASSERT_FALSE(WinQueryUpdateRect(mle_, &update));
    // Sent straight to the control rather than through the host, so no loop runs and paints the
    // invalid area before it is read.
    WinSendMsg(mle_, WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0), MPFROM2SHORT('X', 0));
    // Only the typed row (with the cursor on it) is invalid: nothing above or below it.
    ASSERT_TRUE(WinQueryUpdateRect(mle_, &update));
    const int h = state().metrics->line_height();
    // The row reaches from its top edge down to h below it, with y going up.
    EXPECT_GE(update.yBottom, row_top(state(), 0) - h);
    EXPECT_LE(update.yTop, row_top(state(), 0));
    pump();
    EXPECT_EQ(text().substr(0, 6), "linXe ");
}

TEST_F(MleView, HorizontalScrollInPixels) {
    load(std::string(300, 'm') + "\r\nshort");
    MleState& s = state();
    const int step = s.metrics->average_width();
    const auto scroll = [&](USHORT command, USHORT position = 0) {
        WinSendMsg(mle_, WM_HSCROLL, MPFROMSHORT(FID_HORZSCROLL), MPFROM2SHORT(position, command));
        return s.x_offset;
    };
    EXPECT_EQ(scroll(SB_LINERIGHT), step);
    EXPECT_EQ(scroll(SB_LINELEFT), 0);
    EXPECT_EQ(scroll(SB_LINELEFT), 0) << "stops at the left edge";
    const RECTL area = text_area(s);
    // A page is the visible width less one step, so a strip of the old view stays in sight.
    EXPECT_EQ(scroll(SB_PAGERIGHT), area.xRight - area.xLeft - step);
    // Here the position is in pixels, not thousandths as for the vertical bar.
    EXPECT_EQ(scroll(SB_SLIDERPOSITION, 100), 100);
    const MRESULT range = WinSendMsg(s.hscroll, SBM_QUERYRANGE, nullptr, nullptr);
    EXPECT_EQ(SHORT2FROMMR(range), s.layout.line_width(0, 1000) - (area.xRight - area.xLeft))
        << "the bar covers the widest line shown";
    EXPECT_EQ(LONGFROMMR(WinSendMsg(s.hscroll, SBM_QUERYPOS, nullptr, nullptr)), 100);
    send(MLM_SETWRAP, MPFROMLONG(TRUE));
    EXPECT_EQ(s.x_offset, 0) << "wrapped text does not scroll sideways";
}

TEST_F(MleView, TabStopsArePixels) {
    load("a\tb");
    EXPECT_EQ(send(MLM_QUERYTABSTOP), 64);
    // Character 2 is the "b" after the tab, so its left edge is the tab stop itself; a new stop
    // takes effect on the next query without a repaint.
    EXPECT_EQ(state().layout.x_of(2), 64);
    EXPECT_EQ(send(MLM_SETTABSTOP, MPFROMLONG(100)), TRUE);
    EXPECT_EQ(send(MLM_QUERYTABSTOP), 100);
    EXPECT_EQ(state().layout.x_of(2), 100);
}

TEST_F(MleView, PresentationColoursAreHonoured) {
    load("text");
    LONG yellow = 0xFFFF00;
    LONG blue = 0x0000FF;
    WinSetPresParam(mle_, PP_BACKGROUNDCOLOR, sizeof yellow, &yellow);
    WinSetPresParam(mle_, PP_HILITEBACKGROUNDCOLOR, sizeof blue, &blue);
    // Selecting the first two characters puts the highlight colour at the text's left edge, while
    // the area below the text keeps the plain background.
    select(0, 2);
    pump();
    const RECTL area = text_area(state());
    EXPECT_EQ(pixel(area.xRight - 2, area.yBottom + 2), 0xFFFF00u);
    EXPECT_EQ(pixel(area.xLeft, area.yTop - 1), 0x0000FFu) << "the selection's background";
}

TEST_F(MleView, NothingIsDrawnWhileRefreshIsOff) {
    load("abc");
    // Clears what loading left to paint; otherwise the update region would not be empty even with
    // refresh off.
    pump();
    send(MLM_DISABLEREFRESH);
    send(MLM_INSERT, MPFROMP("more text"));
    RECTL update{};
    EXPECT_FALSE(WinQueryUpdateRect(mle_, &update));
    // The insertion has already changed the text, at offset 0 where loading left the cursor.
    // Turning refresh on again must invalidate the window, or the screen would keep showing the
    // old text.
    send(MLM_ENABLEREFRESH);
    EXPECT_TRUE(WinQueryUpdateRect(mle_, &update));
    EXPECT_EQ(text(), "more textabc");
}

} // namespace
} // namespace pm::mle::testing
