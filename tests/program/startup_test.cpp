// Start-up through the real main: the frame's placement, the view's font and first text, and
// the settings that one run stores in the profile and the next run applies.
#include "program_session.h"
#include "temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace corvane::test {
namespace {

class Startup : public ::testing::Test {
protected:
    pm::test::TempFolder folder_;
    const std::string ini_ = folder_.file("user-profile.ini");
};

void expect_frame_at(LONG x, LONG y, LONG cx, LONG cy) {
    const SWP swp = window_pos(hwndFrame);
    EXPECT_EQ(swp.x, x);
    EXPECT_EQ(swp.y, y);
    EXPECT_EQ(swp.cx, cx);
    EXPECT_EQ(swp.cy, cy);
}

void expect_shown_and_active(const ProgramHost& host) {
    EXPECT_TRUE(WinIsWindowVisible(hwndFrame));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), hwndFrame);
    EXPECT_EQ(host.active_window(), hwndFrame);
}

// The view fills the client, which the frame has laid out.
void expect_view_covers_client() {
    const SWP client = window_pos(hwndClient);
    const SWP view = window_pos(hwndViewMLE);
    EXPECT_GT(client.cx, 0);
    EXPECT_EQ(view.x, 0);
    EXPECT_EQ(view.y, 0);
    EXPECT_EQ(view.cx, client.cx);
    EXPECT_EQ(view.cy, client.cy);
}

TEST_F(Startup, FirstRunPlacesTheFrameAndShowsTheClipboardOnceTheLoopRuns) {
    ProgramRun p(ini_);
    p.clipboard_before_start("text of another program");
    bool loop_started = false;
    p.host().at_loop_start([&] {
        loop_started = true;
        expect_frame_at(10, 10, 640, 480);
        expect_shown_and_active(p.host());
        EXPECT_EQ(view_font(), "8.Helv");
        EXPECT_EQ(fd.fxPointSize, MAKEFIXED(8, 0));
        EXPECT_EQ(view_text(), "") << "the view takes the clipboard in from the loop";
        EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), hwndViewMLE);
        EXPECT_EQ(WinQueryClipbrdViewer(hab), hwndViewMLE);
    });
    p.then([&] {
        EXPECT_EQ(view_text(), "text of another program");
        EXPECT_FALSE(view_changed());
        expect_view_covers_client();
        const pm::HeadlessHost::Window* shown = p.host().window(hwndFrame);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->title, "Corvane Clipboard extension");
        EXPECT_EQ(shown->task_list, pm::TaskList::Listed);
        // One of the icon resource's square images.
        EXPECT_THAT(shown->icon.width, ::testing::AnyOf(16, 20, 32, 40));
        EXPECT_EQ(shown->icon.height, shown->icon.width);
    });
    p.then_close();
    EXPECT_EQ(p.run(), 0);
    EXPECT_TRUE(loop_started);
    EXPECT_EQ(p.host().idle_steps_left(), 0u);
    EXPECT_EQ(profile_setting("FONT"), "8.Helv");
    EXPECT_NE(profile_setting("WINDOWPOS"), "");
}

TEST_F(Startup, ResizingTheFrameResizesTheView) {
    ProgramRun p(ini_);
    p.then([] {
        WinSetWindowPos(hwndFrame, NULLHANDLE, 0, 0, 300, 200, SWP_SIZE);
        expect_view_covers_client();
        EXPECT_LT(window_pos(hwndViewMLE).cx, 300);
    });
    p.then_close();
    EXPECT_EQ(p.run(), 0);
    EXPECT_EQ(p.host().idle_steps_left(), 0u);
}

// One run moves the frame and changes the view's font; the next applies both before it takes
// any input, and is active as well.
TEST_F(Startup, StoredPlacementAndFontAreAppliedBeforeAnyInput) {
    {
        ProgramRun first(ini_);
        first.then([] {
            WinSetWindowPos(hwndFrame, NULLHANDLE, 120, 60, 500, 300, SWP_MOVE | SWP_SIZE);
            set_view_font("12.Courier");
        });
        first.then_close();
        ASSERT_EQ(first.run(), 0);
    }
    ProgramRun second(ini_);
    bool loop_started = false;
    second.host().at_loop_start([&] {
        loop_started = true;
        expect_frame_at(120, 60, 500, 300);
        expect_shown_and_active(second.host());
        EXPECT_EQ(view_font(), "12.Courier");
        EXPECT_EQ(fd.fxPointSize, MAKEFIXED(12, 0));
    });
    second.then_close();
    EXPECT_EQ(second.run(), 0);
    EXPECT_TRUE(loop_started);
}

// A stored placement that the screen (1024 x 768) cannot show as it stands is fitted to it: at
// least the frame's smallest tracking size (100 x 40), at most the screen, the top edge on the
// screen and 100 x 40 of its top corner on it, so that the title bar can be reached. What is
// shown is what is saved.
TEST_F(Startup, AStoredPlacementIsKeptOnTheScreen) {
    struct Shown {
        ULONG maximized; // SWP_MAXIMIZE or 0
        LONG x, y, cx, cy;
    };
    struct Case {
        const char* stored;
        Shown shown;
        const char* saved;
    };
    const Case cases[] = {
        {"pm-windowpos 1 normal 5000 5000 640 480",
         {0, 924, 288, 640, 480},
         "pm-windowpos 1 normal 924 288 640 480"},
        {"pm-windowpos 1 normal -700 -500 640 480",
         {0, -540, -440, 640, 480},
         "pm-windowpos 1 normal -540 -440 640 480"},
        {"pm-windowpos 1 normal 0 0 30000 30000",
         {0, 0, 0, 1024, 768},
         "pm-windowpos 1 normal 0 0 1024 768"},
        {"pm-windowpos 1 normal 10 10 1 1",
         {0, 10, 10, 100, 40},
         "pm-windowpos 1 normal 10 10 100 40"},
        {"pm-windowpos 1 normal -20 30 640 480",
         {0, -20, 30, 640, 480},
         "pm-windowpos 1 normal -20 30 640 480"},
        {"pm-windowpos 1 maximized 3000 -3000 640 480",
         {SWP_MAXIMIZE, 0, 0, 1024, 768},
         "pm-windowpos 1 maximized 924 -440 640 480"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ProgramRun p(ini_);
        ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "TOVRAK", "WINDOWPOS", c.stored));
        p.host().at_loop_start([&] {
            const SWP swp = window_pos(hwndFrame);
            EXPECT_EQ(swp.fl & SWP_MAXIMIZE, c.shown.maximized);
            EXPECT_EQ(swp.x, c.shown.x);
            EXPECT_EQ(swp.y, c.shown.y);
            EXPECT_EQ(swp.cx, c.shown.cx);
            EXPECT_EQ(swp.cy, c.shown.cy);
        });
        p.then_close();
        EXPECT_EQ(p.run(), 0);
        EXPECT_EQ(profile_setting("WINDOWPOS"), c.saved);
    }
}

// A font set on the view: the whole points that go into fd, and the setting stored at the end.
struct FontCase {
    const char* set;
    LONG points;
    const char* stored;
};

class FontSetting : public Startup, public ::testing::WithParamInterface<FontCase> {};

TEST_P(FontSetting, GoesIntoFdAndBackToTheProfile) {
    const FontCase& c = GetParam();
    ProgramRun p(ini_);
    p.then([&] {
        set_view_font(c.set);
        EXPECT_EQ(fd.fxPointSize, MAKEFIXED(c.points, 0));
    });
    p.then_close();
    EXPECT_EQ(p.run(), 0);
    EXPECT_EQ(profile_setting("FONT"), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, FontSetting,
    ::testing::Values(FontCase{"12.Courier", 12, "12.Courier"}, FontCase{"8.Helv", 8, "8.Helv"},
                      FontCase{"24.Tms Rmn", 24, "24.Tms Rmn"},
                      FontCase{"12.Courier.Strikeout.Underscore", 12,
                               "12.Courier.Strikeout.Underscore"},
                      FontCase{"9.Helv.Underscore.Outline", 9, "9.Helv.Outline.Underscore"},
                      FontCase{"10.Helv.Bold.Italic", 10, "10.Helv"}));

// A stored font the view cannot show as it stands: what is shown is the default, and that is
// what is saved, so one bad value does not make every later run unreadable.
TEST_F(Startup, AnUnusableStoredFontGivesTheDefaultShownAndSaved) {
    struct Case {
        std::string stored;
        const char* shown;
    };
    const Case cases[] = {
        {"", "8.Helv"},
        {".Helv", "8.Helv"},
        {"Helv", "8.Helv"},
        {"12", "8.Helv"},
        {"12.", "8.Helv"},
        {"12..Bold", "8.Helv"},
        {"-5.Helv", "8.Helv"},
        {"0.Helv", "8.Helv"},
        {"145.Helv", "8.Helv"},
        {"2147483648.Courier", "8.Helv"},
        {"99999999999999999999.Courier", "8.Helv"},
        {std::string(1 << 20, 'x'), "8.Helv"},
        {std::string(1 << 20, '7'), "8.Helv"},
        {"1.Helv", "1.Helv"},
        {"144.Courier", "144.Courier"},
        {"14.Tms Rmn.Underscore", "14.Tms Rmn.Underscore"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.substr(0, 40));
        ProgramRun p(ini_);
        ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "TOVRAK", "FONT", c.stored.c_str()));
        p.host().at_loop_start([&] {
            EXPECT_EQ(view_font(), c.shown);
            EXPECT_EQ(fd.fxPointSize, MAKEFIXED(std::atoi(c.shown), 0));
        });
        p.then_close();
        EXPECT_EQ(p.run(), 0);
        EXPECT_EQ(profile_setting("FONT"), c.shown);
    }
}

// Only the whole points are kept: the font dialog may leave a fraction in fd.
TEST_F(Startup, TenAndAHalfPointsAreStoredAsTen) {
    ProgramRun p(ini_);
    p.then([] { fd.fxPointSize = MAKEFIXED(10, 0x8000); });
    p.then_close();
    EXPECT_EQ(p.run(), 0);
    EXPECT_EQ(profile_setting("FONT"), "10.Helv");
}

// Modes and dialogs are not kept between runs, also when one process runs the program twice:
// each run starts in Normal mode with User update and no dialog open.
TEST_F(Startup, EveryRunStartsInNormalModeWithUserUpdate) {
    lClipMode = CLIPMODE_APPEND;
    lUpdateMode = UPDATEMODE_AUTO;
    hwndFindDlg = HWND(0x1234);
    hwndReplDlg = HWND(0x5678);
    ProgramRun p(ini_);
    p.host().at_loop_start([] {
        EXPECT_EQ(lClipMode, CLIPMODE_NORMAL);
        EXPECT_EQ(lUpdateMode, UPDATEMODE_USER);
        EXPECT_EQ(hwndFindDlg, NULLHANDLE);
        EXPECT_EQ(hwndReplDlg, NULLHANDLE);
        EXPECT_EQ(ulClipCurrent, 0u);
    });
    p.then_close();
    EXPECT_EQ(p.run(), 0);
}

} // namespace
} // namespace corvane::test
