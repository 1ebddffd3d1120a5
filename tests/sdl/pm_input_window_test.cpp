// pm's windows and input on the real desktop: places both ways, WM_CHAR from xdotool, clicks.
#include "pm_desktop_fixture.h"

namespace corvane::test {
namespace {

// Xvfb's screen is 1280 x 1024: a PM window's top edge y1 is host row 1024 - y1.
constexpr int kScreenHeight = 1024;

class PmOnSdlTest : public PmDesktopTest {
protected:
    void SetUp() override {
        PmDesktopTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        start_pm();
    }

    // Runs the loop while xdotool works, as a user's program does while they type.
    bool run_xdotool(std::vector<std::string> args, const std::function<bool()>& done) {
        std::optional<ChildProcess> xdotool = probe_->start_xdotool(std::move(args));
        const bool met = xdotool && run_until(done);
        return met && xdotool->wait(kEventPatience) == 0;
    }
};

TEST_F(PmOnSdlTest, ATopLevelWindowSitsAtItsDesktopPlaceAndMovesBothWays) {
    const HWND hwnd = create_window("corvane-pm-place", {100, 100, 400, 300});
    run_for(Millis(50));
    const std::optional<xcb_window_t> window =
        probe_->find_window("corvane-pm-place", kEventPatience);
    ASSERT_TRUE(window);
    EXPECT_EQ(probe_->place(*window), (XPlace{100, kScreenHeight - 300, 300, 200}));

    ASSERT_TRUE(WinSetWindowPos(hwnd, NULLHANDLE, 50, 60, 320, 240, SWP_MOVE | SWP_SIZE));
    EXPECT_EQ(probe_->place(*window), (XPlace{50, kScreenHeight - 60 - 240, 320, 240}));

    // Moved from outside, pm's window follows: WinQueryWindowPos tells the new place.
    ASSERT_TRUE(probe_->xdotool({"windowmove", "--sync", std::to_string(*window), "200", "100"}));
    SWP swp{};
    EXPECT_TRUE(run_until([&] {
        WinQueryWindowPos(hwnd, &swp);
        return swp.x == 200;
    }));
    EXPECT_EQ(swp.y, kScreenHeight - 100 - 240);
    EXPECT_EQ(swp.cx, 320);
    EXPECT_EQ(swp.cy, 240);
}

struct ExpectedChar {
    const char* what;
    USHORT flags;
    USHORT ch;
    USHORT vk;
    UCHAR scan;
};

constexpr USHORT kFlagsChecked =
    KC_CHAR | KC_VIRTUALKEY | KC_SCANCODE | KC_SHIFT | KC_CTRL | KC_ALT | KC_KEYUP;

bool is_modifier_key(const Received::Char& c) {
    return (c.flags & KC_VIRTUALKEY) &&
           (c.vk == VK_SHIFT || c.vk == VK_CTRL || c.vk == VK_ALT || c.vk == VK_ALTGRAF);
}

TEST_F(PmOnSdlTest, KeysTypedWithXdotoolArriveAsWmChar) {
    const HWND hwnd = create_window("corvane-pm-keys", {100, 100, 400, 300});
    run_for(Millis(50));
    const std::optional<xcb_window_t> window =
        probe_->find_window("corvane-pm-keys", kEventPatience);
    ASSERT_TRUE(window);
    ASSERT_TRUE(probe_->xdotool({"windowfocus", "--sync", std::to_string(*window)}));
    ASSERT_EQ(WinQueryFocus(HWND_DESKTOP), hwnd);

    const ExpectedChar expected[] = {
        {"a", KC_CHAR | KC_SCANCODE, 'a', 0, 0x1E},
        {"Ctrl+1", KC_CHAR | KC_SCANCODE | KC_CTRL, '1', 0, 0x02},
        {"Ctrl+C", KC_CHAR | KC_SCANCODE | KC_CTRL, 'c', 0, 0x2E},
        {"F5", KC_VIRTUALKEY | KC_SCANCODE, 0, VK_F5, 0x3F},
        {"Left", KC_VIRTUALKEY | KC_SCANCODE, 0, VK_LEFT, 0x63},
        {"Enter", KC_CHAR | KC_VIRTUALKEY | KC_SCANCODE, '\r', VK_NEWLINE, 0x1C},
        {"e acute, typed without a key of its own", KC_CHAR, 0xE9, 0, 0},
    };
    std::vector<Received::Char> presses;
    const auto pressed = [&](std::size_t count) {
        return [&, count] {
            presses.clear();
            std::copy_if(received_.chars.begin(), received_.chars.end(),
                         std::back_inserter(presses), [](const Received::Char& c) {
                             return !(c.flags & KC_KEYUP) && !is_modifier_key(c);
                         });
            return presses.size() >= count;
        };
    };
    ASSERT_TRUE(run_xdotool(
        {"key", "--delay", "20", "a", "ctrl+1", "ctrl+c", "F5", "Left", "Return"}, pressed(6)));
    ASSERT_TRUE(run_xdotool({"type", "--delay", "300", "\xc3\xa9"}, pressed(7)));
    ASSERT_EQ(presses.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].what);
        EXPECT_EQ(presses[i].flags & kFlagsChecked, expected[i].flags);
        EXPECT_EQ(presses[i].ch, expected[i].ch);
        EXPECT_EQ(presses[i].vk, expected[i].vk);
        EXPECT_EQ(presses[i].scan, expected[i].scan);
    }
}

TEST_F(PmOnSdlTest, AClickArrivesAtTheWindowAndPointUnderThePointer) {
    const HWND lower = create_window("corvane-pm-lower", {100, 100, 400, 300});
    const HWND upper = create_window("corvane-pm-upper", {300, 200, 600, 500});
    run_for(Millis(50));
    const std::optional<xcb_window_t> lower_x =
        probe_->find_window("corvane-pm-lower", kEventPatience);
    ASSERT_TRUE(lower_x);
    // Host pixel (250, 50) of the lower window is desktop (350, 249), where the upper window
    // covers it; host pixel (20, 30) is desktop (120, 269), the lower window's alone (and the
    // click there brings it to the top, as PM activates a window by a click).
    const auto clicked = [&](std::size_t count) {
        return [this, count] { return received_.button1_downs.size() >= count; };
    };
    ASSERT_TRUE(
        run_xdotool({"mousemove", "--window", std::to_string(*lower_x), "250", "50", "click", "1"},
                    clicked(1)));
    ASSERT_TRUE(run_xdotool(
        {"mousemove", "--window", std::to_string(*lower_x), "20", "30", "click", "1"}, clicked(2)));
    ASSERT_EQ(received_.button1_downs.size(), 2u);
    EXPECT_EQ(received_.button1_downs[0].hwnd, upper);
    EXPECT_EQ(received_.button1_downs[0].at.x, 50);
    EXPECT_EQ(received_.button1_downs[0].at.y, 49);
    EXPECT_EQ(received_.button1_downs[1].hwnd, lower);
    EXPECT_EQ(received_.button1_downs[1].at.x, 20);
    EXPECT_EQ(received_.button1_downs[1].at.y, 169);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), lower);
}

TEST_F(PmOnSdlTest, AFrameIsATaskbarEntryAndTheWindowManagersCloseEndsTheProgram) {
    ASSERT_TRUE(WinRegisterClass(hab_, "CorvaneTestClient", WinDefWindowProc, 0, 0));
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_TASKLIST;
    HWND client = NULLHANDLE;
    const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "CorvaneTestClient",
                                          "corvane-pm-frame", 0, NULLHANDLE, 0, &client);
    ASSERT_NE(frame, NULLHANDLE);
    // The recording procedure takes over the client, as a program's own class would be.
    WinSetWindowPtr(client, QWL_USER, &received_);
    WinSubclassWindow(client, record_messages);
    ASSERT_TRUE(WinSetWindowPos(frame, HWND_TOP, 100, 100, 400, 300,
                                SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE));
    run_for(Millis(50));
    const std::optional<xcb_window_t> window =
        probe_->find_window("corvane-pm-frame", kEventPatience);
    ASSERT_TRUE(window);
    // The window manager places the window in its own time: a loaded machine may take longer.
    const XPlace placed{100, kScreenHeight - 400, 400, 300};
    run_until([&] { return probe_->place(*window) == placed; });
    EXPECT_EQ(probe_->place(*window), placed);
    EXPECT_EQ(probe_->property(*window, "_NET_WM_STATE").find("SKIP_TASKBAR"), std::string::npos);

    probe_->request_close(*window);
    EXPECT_TRUE(run_until_quit());
    // The frame's close goes to its client, and the loop lets it save before it ends.
    EXPECT_EQ(received_.closing, (std::vector<ULONG>{WM_CLOSE, WM_SAVEAPPLICATION}));
}

} // namespace
} // namespace corvane::test
