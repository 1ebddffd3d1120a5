// The pane's handling of the view's own messages: slider tracking (what reaches the control's
// procedure), and the context-menu request handed to the client.
#include "program_session.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>
#include <vector>

namespace corvane::test {
namespace {

// `count` lines of text, the last without a line end.
std::string lines(LONG count) {
    // A line end after the last line would give the control one more, empty line, and its line
    // count would no longer equal count. For 3 the text is "line\nline\nline".
    std::string text;
    for (LONG i = 0; i < count; ++i)
        text += i + 1 < count ? "line\n" : "line";
    return text;
}

// The control sets its top by character offset, not by line, so the zero-based line is first
// turned into the offset of its first character. top_line makes the reverse trip.
void scroll_top_to(LONG line) {
    WinSendMsg(hwndViewMLE, MLM_SETFIRSTCHAR,
               WinSendMsg(hwndViewMLE, MLM_CHARFROMLINE, MPFROMLONG(line), 0), 0);
}

LONG top_line() {
    return LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_LINEFROMCHAR,
                                 WinSendMsg(hwndViewMLE, MLM_QUERYFIRSTCHAR, 0, 0), 0));
}

// (command, slider position) of every WM_VSCROLL the control's own procedure received.
using Scrolls = std::vector<std::pair<USHORT, USHORT>>;

// In mp2 the low word is the position and the high word the command; the pairs put the command
// first, as the expected lists do.
Scrolls scrolls_taken(const ControlRecorder& recorder) {
    Scrolls out;
    for (const ControlRecorder::Message& m : recorder.taken(WM_VSCROLL))
        out.emplace_back(static_cast<USHORT>(SHORT2FROMMP(m.mp2)),
                         static_cast<USHORT>(SHORT1FROMMP(m.mp2)));
    return out;
}

struct SliderCase {
    const char* name;
    LONG line_count;
    LONG top;
    USHORT command;
    USHORT position;
    Scrolls expected;
};

// Lets gtest show a case by its name in failure messages.
std::ostream& operator<<(std::ostream& os, const SliderCase& c) {
    return os << c.name;
}

class SliderTracking : public ::testing::TestWithParam<SliderCase> {
protected:
    pm::test::TempFolder folder_;
};

TEST_P(SliderTracking, StepsOrJumps) {
    const SliderCase& c = GetParam();
    ProgramRun p(folder_.file("user-profile.ini"));
    // Held outside the step but filled inside it, because the view exists only while the program
    // runs. It is also reset there, before the window goes away.
    std::optional<ControlRecorder> recorder;
    p.then([&] {
        set_view_text(lines(c.line_count), 0, 0);
        ASSERT_EQ(LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_QUERYLINECOUNT, 0, 0)), c.line_count);
        scroll_top_to(c.top);
        ASSERT_EQ(top_line(), c.top);
        // Attached only after the text and the top line are set, so that scrolling done by the
        // setup is not recorded.
        recorder.emplace(hwndViewMLE);
        WinSendMsg(hwndViewMLE, WM_VSCROLL, MPFROMSHORT(0), MPFROM2SHORT(c.position, c.command));
        EXPECT_EQ(scrolls_taken(*recorder), c.expected);
        recorder.reset();
    });
    p.then_close();
    EXPECT_EQ(p.run(), 0);
    // The checks sit inside a step, and a step that didn't run would fail nothing; this shows that
    // none was left over.
    EXPECT_EQ(p.host().idle_steps_left(), 0u);
}

// A tracked slider becomes one line step for each line between the top and the slider's line, or a
// single kJump when the two are equal or far apart. The cases fix 6 lines as near and 10 as far.
// The position is carried along unchanged in either form.
constexpr USHORT kTrack = SB_SLIDERTRACK;
constexpr USHORT kDown = SB_LINEDOWN;
constexpr USHORT kUp = SB_LINEUP;
constexpr USHORT kJump = SB_SLIDERPOSITION;

// 200 lines at position 500 put the slider at line 100.
INSTANTIATE_TEST_SUITE_P(
    Positions, SliderTracking,
    ::testing::Values(
        SliderCase{"ThreeLinesAboveStepsDown",
                   200,
                   97,
                   kTrack,
                   500,
                   {{kDown, 500}, {kDown, 500}, {kDown, 500}}},
        SliderCase{
            "ThreeLinesBelowStepsUp", 200, 103, kTrack, 500, {{kUp, 500}, {kUp, 500}, {kUp, 500}}},
        SliderCase{
            "SixLinesAwayStillSteps",
            200,
            94,
            kTrack,
            500,
            {{kDown, 500}, {kDown, 500}, {kDown, 500}, {kDown, 500}, {kDown, 500}, {kDown, 500}}},
        SliderCase{"AtTheLineJumps", 200, 100, kTrack, 500, {{kJump, 500}}},
        SliderCase{"TenLinesAwayJumps", 200, 90, kTrack, 500, {{kJump, 500}}},
        SliderCase{"ThreeLinesAt999IsLineTwo", 3, 0, kTrack, 999, {{kDown, 999}, {kDown, 999}}},
        SliderCase{"OtherCommandsPassUnchanged", 200, 97, kDown, 500, {{kDown, 500}}},
        SliderCase{"TheReleasePassesUnchanged", 200, 97, kJump, 500, {{kJump, 500}}}),
    [](const ::testing::TestParamInfo<SliderCase>& info) { return std::string(info.param.name); });

// 2,200,000 lines at position 999: the product 2,197,800,000 does not fit 32 bits; the slider's
// line is 2,197,800, three lines below the top.
TEST_F(SliderTracking, LineOfAHugeTextIsComputedIn64Bits) {
    // Borrows only the folder from the parameterized fixture; GetParam must not be called here, as
    // a TEST_F has no parameter.
    ProgramRun p(folder_.file("user-profile.ini"));
    std::optional<ControlRecorder> recorder;
    p.then([&] {
        set_view_text(lines(2'200'000), 0, 0);
        scroll_top_to(2'197'797);
        ASSERT_EQ(top_line(), 2'197'797);
        recorder.emplace(hwndViewMLE);
        WinSendMsg(hwndViewMLE, WM_VSCROLL, MPFROMSHORT(0), MPFROM2SHORT(999, SB_SLIDERTRACK));
        // A product wrapped to a signed 32-bit value would be negative and put the slider's line
        // far above the top, so three single steps down can only come from the full product.
        EXPECT_EQ(scrolls_taken(*recorder), (Scrolls{{kDown, 999}, {kDown, 999}, {kDown, 999}}));
        recorder.reset();
    });
    p.then_close();
    EXPECT_EQ(p.run(), 0);
}

class ViewProc : public ::testing::Test {
protected:
    pm::test::TempFolder folder_;
};

// The request goes to the client (which shows the pop-up menu), never to the control itself.
TEST_F(ViewProc, ContextMenuIsHandedToTheClient) {
    ProgramRun p(folder_.file("user-profile.ini"));
    std::optional<ControlRecorder> recorder;
    p.then([&] {
        // The recorder sees what the pane passes on to the control, so an empty list below means
        // the pane kept the request from it.
        recorder.emplace(hwndViewMLE);
        const MRESULT result =
            WinSendMsg(hwndViewMLE, WM_CONTEXTMENU, MPFROM2SHORT(20, 20), MPFROM2SHORT(0, TRUE));
        EXPECT_EQ(LONGFROMMR(result), static_cast<LONG>(TRUE));
        EXPECT_TRUE(recorder->taken(WM_CONTEXTMENU).empty());
        recorder.reset();
    });
    p.then_close();
    EXPECT_EQ(p.run(), 0);
}

// Other presentation parameters go to the control and leave fd alone.
TEST_F(ViewProc, OnlyTheFontParameterChangesFd) {
    ProgramRun p(folder_.file("user-profile.ini"));
    std::optional<ControlRecorder> recorder;
    p.then([&] {
        recorder.emplace(hwndViewMLE);
        ULONG red = 0xFF0000;
        WinSetPresParam(hwndViewMLE, PP_FOREGROUNDCOLOR, sizeof red, &red);
        // A MAKEFIXED value holds whole points in its high word. 8 is the size fd has before any
        // font is set here, so the colour has not touched it.
        EXPECT_EQ(fd.fxPointSize, MAKEFIXED(8, 0));
        EXPECT_EQ(recorder->taken(WM_PRESPARAMCHANGED).size(), 1u);
        set_view_font("14.Courier");
        EXPECT_EQ(fd.fxPointSize, MAKEFIXED(14, 0));
        // The recorder keeps its messages between calls: the 2 are the colour change and the font
        // change together.
        EXPECT_EQ(recorder->taken(WM_PRESPARAMCHANGED).size(), 2u)
            << "the control takes the new font before fd follows it";
        recorder.reset();
    });
    p.then_close();
    EXPECT_EQ(p.run(), 0);
}

} // namespace
} // namespace corvane::test
