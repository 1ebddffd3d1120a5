// A PM frame on the real desktop, moved and sized with the pointer as a user does (XTEST),
// on a bare X server and under a window manager.
#include "pm_desktop_fixture.h"

#include "pm/pmframe.h"

namespace corvane::test {
namespace {

// Xvfb's screen is 1280 x 1024: a PM window's top edge y1 is host row 1024 - y1.
constexpr int kScreenHeight = 1024;
constexpr char kFrameTitle[] = "corvane-frame-tracking";

// The frame's client notes its WM_SIZE.
std::vector<std::pair<SHORT, SHORT>>& client_sizes() {
    static std::vector<std::pair<SHORT, SHORT>> sizes;
    return sizes;
}

MRESULT EXPENTRY noting_client(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_SIZE)
        client_sizes().emplace_back(SHORT1FROMMP(mp2), SHORT2FROMMP(mp2));
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

class PmFrameOnDesktop : public PmDesktopTest {
protected:
    void SetUp() override {
        PmDesktopTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        client_sizes().clear();
        start_pm();
        ASSERT_TRUE(WinRegisterClass(hab_, "CorvaneNotingClient", noting_client, 0, 0));
        ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_TASKLIST;
        frame_ = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "CorvaneNotingClient", kFrameTitle, 0,
                                    NULLHANDLE, 0, &client_);
        ASSERT_NE(frame_, NULLHANDLE);
        ASSERT_TRUE(WinSetWindowPos(frame_, HWND_TOP, 100, 300, 400, 300,
                                    SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE));
        const std::optional<xcb_window_t> window = probe_->find_window(kFrameTitle, kEventPatience);
        ASSERT_TRUE(window);
        window_ = *window;
        // A window manager places the window in its own time.
        ASSERT_TRUE(run_until([&] { return probe_->place(window_) == host_place(frame_rect()); }))
            << probe_->info(window_);
    }

    pm::Rect frame_rect() const {
        SWP swp{};
        WinQueryWindowPos(frame_, &swp);
        return pm::Rect::from_size(swp.x, swp.y, swp.cx, swp.cy);
    }
    static XPlace host_place(const pm::Rect& r) {
        return {r.x0, kScreenHeight - r.y1, r.width(), r.height()};
    }
    // A point of the frame, given from its top left in host pixels, on the screen.
    std::pair<int, int> screen_point(int from_left, int from_top) const {
        const pm::Rect r = frame_rect();
        return {r.x0 + from_left, kScreenHeight - r.y1 + from_top};
    }

    // Runs pm while xdotool sends input, until xdotool is done.
    bool run_xdotool(std::vector<std::string> args) {
        std::optional<ChildProcess> xdotool = probe_->start_xdotool(std::move(args));
        if (!xdotool) {
            return false;
        }
        std::optional<int> status;
        run_until([&] { return (status = xdotool->wait(Millis(0))).has_value(); });
        return status == 0;
    }

    // Presses button 1 at a point of the frame, moves the pointer by (dx, dy) in one step (host
    // pixels, y down) and lets go, with pm running between the three as a user's hand gives it:
    // on a bare server pm tracks the drag itself and has taken the pointer before it moves.
    bool drag(std::pair<int, int> from, int dx, int dy) {
        const bool pressed = run_xdotool({"mousemove", "--sync", std::to_string(from.first),
                                          std::to_string(from.second), "mousedown", "1"});
        const bool tracking = !x_->window_manager().empty() ||
                              run_until([] { return WinQueryCapture(HWND_DESKTOP) != NULLHANDLE; });
        return pressed && tracking &&
               run_xdotool({"mousemove_relative", "--sync", "--", std::to_string(dx),
                            std::to_string(dy)}) &&
               run_xdotool({"mouseup", "1"});
    }

    // The client's size in a frame of this rectangle: the frame's controls keep their size.
    std::pair<SHORT, SHORT> client_size_for(const pm::Rect& frame) const {
        SWP client{};
        WinQueryWindowPos(client_, &client);
        const pm::Rect now = frame_rect();
        return {SHORT(client.cx + frame.width() - now.width()),
                SHORT(client.cy + frame.height() - now.height())};
    }

    HWND frame_ = NULLHANDLE;
    HWND client_ = NULLHANDLE;
    xcb_window_t window_ = 0;
};

struct Drag {
    const char* what;
    int from_left;   // the grabbed point, from the frame's top left (negative: from its right)
    int from_top;    // (negative: from its bottom)
    int dx, dy;      // the pointer's way, host pixels, y down
    pm::Rect change; // what happens to the frame's PM rectangle: x0, y0, x1, y1 added
};

// The title bar moves the frame as far as the pointer went, no farther; the sizing border's
// edges and corners move with the pointer, the others stay.
const Drag kDrags[] = {
    {"title bar", 200, 12, 200, 0, {200, 0, 200, 0}},
    {"title bar, down and left", 150, 12, -70, 90, {-70, -90, -70, -90}},
    {"bottom right corner", -2, -2, 60, 40, {0, -40, 60, 0}},
    {"left edge", 1, 150, -50, 0, {-50, 0, 0, 0}},
    {"top edge", 200, 1, 0, -30, {0, 0, 0, 30}},
};

TEST_F(PmFrameOnDesktop, ADragMovesOrSizesTheFrameExactlyAsFarAsThePointerWent) {
    for (const Drag& d : kDrags) {
        SCOPED_TRACE(d.what);
        const pm::Rect before = frame_rect();
        const int left = d.from_left >= 0 ? d.from_left : before.width() + d.from_left;
        const int top = d.from_top >= 0 ? d.from_top : before.height() + d.from_top;
        const pm::Rect wanted{before.x0 + d.change.x0, before.y0 + d.change.y0,
                              before.x1 + d.change.x1, before.y1 + d.change.y1};
        ASSERT_TRUE(drag(screen_point(left, top), d.dx, d.dy));
        // Everything the drag sent has been taken in once pm lets the pointer go (or, under a
        // window manager that moves the window itself, once pm hears of the new place).
        EXPECT_TRUE(run_until([&] {
            return WinQueryCapture(HWND_DESKTOP) == NULLHANDLE && frame_rect() == wanted &&
                   probe_->place(window_) == host_place(wanted);
        })) << "the frame is at "
            << frame_rect().x0 << "," << frame_rect().y0 << " " << frame_rect().width() << "x"
            << frame_rect().height();
        // A new size reaches the client as WM_SIZE; the borders keep their width.
        if (wanted.width() != before.width() || wanted.height() != before.height()) {
            ASSERT_FALSE(client_sizes().empty());
            EXPECT_EQ(client_sizes().back(), client_size_for(wanted));
        }
    }
}

bool has_style(HWND hwnd, ULONG bits) {
    return (WinQueryWindowULong(hwnd, QWL_STYLE) & bits) != 0;
}

// The frame's X window tells the window manager that it may be sized from the smallest to the
// largest tracking size, on a bare X server too.
TEST_F(PmFrameOnDesktop, ItsSizeHintsAreTheFramesTrackingLimits) {
    TRACKINFO info{};
    ASSERT_TRUE(WinSendMsg(frame_, WM_QUERYTRACKINFO, MPFROMLONG(LONG(TF_MOVE)), &info));
    const std::string hints = probe_->property(window_, "WM_NORMAL_HINTS");
    EXPECT_NE(hints.find("minimum size: " + std::to_string(info.ptlMinTrackSize.x) + " by " +
                         std::to_string(info.ptlMinTrackSize.y)),
              std::string::npos)
        << hints;
    EXPECT_NE(hints.find("maximum size: " + std::to_string(info.ptlMaxTrackSize.x) + " by " +
                         std::to_string(info.ptlMaxTrackSize.y)),
              std::string::npos)
        << hints;
}

class PmFrameUnderWindowManager : public PmFrameOnDesktop {
protected:
    void SetUp() override {
        PmFrameOnDesktop::SetUp();
        if (!HasFatalFailure() && x_->window_manager().empty()) {
            GTEST_SKIP() << "needs a window manager: CORVANE_DESKTOP_WM=openbox";
        }
    }
    bool wm_state_has(const char* what) {
        return probe_->property(window_, "_NET_WM_STATE").find(what) != std::string::npos;
    }
};

// pm draws the frame; the window manager adds nothing around it.
TEST_F(PmFrameUnderWindowManager, TheFrameIsNotDecoratedTwice) {
    EXPECT_NE(probe_->property(window_, "_NET_FRAME_EXTENTS").find("= 0, 0, 0, 0"),
              std::string::npos)
        << probe_->property(window_, "_NET_FRAME_EXTENTS");
    EXPECT_EQ(probe_->place(window_), host_place(frame_rect()));
}

// The window manager's maximise and its sizing reach the frame: its maximised state, its new
// size and the client's WM_SIZE; pm's own restore and maximise go through the window manager.
TEST_F(PmFrameUnderWindowManager, MaximiseAndSizesGoThroughTheWindowManager) {
    const pm::Rect normal = frame_rect();
    probe_->request_maximized(window_, true);
    const pm::Rect work{0, 0, 1280, kScreenHeight};
    ASSERT_TRUE(run_until([&] { return has_style(frame_, WS_MAXIMIZED) && frame_rect() == work; }))
        << frame_rect().width() << "x" << frame_rect().height();
    EXPECT_TRUE(run_until([&] { return client_sizes().back() == client_size_for(work); }));

    // pm's restore: the window manager takes the maximised state off and the place is pm's.
    WinSendMsg(frame_, WM_SYSCOMMAND, MPFROMSHORT(SC_RESTORE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    EXPECT_TRUE(run_until([&] {
        return !wm_state_has("MAXIMIZED") && probe_->place(window_) == host_place(normal);
    })) << probe_->property(window_, "_NET_WM_STATE");
    EXPECT_EQ(frame_rect(), normal);
    EXPECT_FALSE(has_style(frame_, WS_MAXIMIZED));

    // pm's maximise is the window manager's too.
    WinSendMsg(frame_, WM_SYSCOMMAND, MPFROMSHORT(SC_MAXIMIZE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    EXPECT_TRUE(run_until([&] {
        return wm_state_has("MAXIMIZED_VERT") && probe_->place(window_) == host_place(work);
    })) << probe_->property(window_, "_NET_WM_STATE");
    WinSendMsg(frame_, WM_SYSCOMMAND, MPFROMSHORT(SC_RESTORE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    EXPECT_TRUE(run_until([&] {
        return !wm_state_has("MAXIMIZED") && probe_->place(window_) == host_place(normal);
    })) << probe_->property(window_, "_NET_WM_STATE");

    // A size of the window manager's (its keys, a tiling) is the frame's new size.
    ASSERT_TRUE(probe_->xdotool({"windowsize", "--sync", std::to_string(window_), "500", "350"}));
    EXPECT_TRUE(run_until([&] {
        return frame_rect().width() == 500 && frame_rect().height() == 350 &&
               client_sizes().back() == client_size_for(frame_rect());
    })) << frame_rect().width()
        << "x" << frame_rect().height();
}

// A double click on the title bar maximises the frame and a second one restores it, although
// the window manager takes single presses there to move the window; a drag still moves it.
TEST_F(PmFrameUnderWindowManager, ADoubleClickOnTheTitleBarMaximisesAndRestores) {
    const pm::Rect normal = frame_rect();
    const pm::Rect work{0, 0, 1280, kScreenHeight};
    // Each press held as a hand holds it: the window manager takes the first while it is down.
    const auto double_click = [&] {
        const auto [x, y] = screen_point(200, 12);
        return run_xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y),
                            "mousedown", "1", "sleep", "0.06", "mouseup", "1", "sleep", "0.06",
                            "mousedown", "1", "sleep", "0.06", "mouseup", "1"});
    };
    ASSERT_TRUE(double_click());
    EXPECT_TRUE(run_until([&] {
        return has_style(frame_, WS_MAXIMIZED) && frame_rect() == work &&
               probe_->place(window_) == host_place(work);
    })) << frame_rect().width()
        << "x" << frame_rect().height() << " " << probe_->property(window_, "_NET_WM_STATE");

    ASSERT_TRUE(double_click());
    EXPECT_TRUE(run_until([&] {
        return !has_style(frame_, WS_MAXIMIZED) && frame_rect() == normal &&
               probe_->place(window_) == host_place(normal) && !wm_state_has("MAXIMIZED");
    })) << frame_rect().width()
        << "x" << frame_rect().height() << " " << probe_->property(window_, "_NET_WM_STATE");

    // The press after a double click is a drag's again, handed to the window manager.
    const pm::Rect moved = normal.translated(120, 0);
    ASSERT_TRUE(drag(screen_point(200, 12), 120, 0));
    EXPECT_TRUE(run_until([&] {
        return frame_rect() == moved && probe_->place(window_) == host_place(moved);
    })) << frame_rect().x0
        << "," << frame_rect().y0;
    EXPECT_FALSE(has_style(frame_, WS_MAXIMIZED));
}

// The window manager's restore that comes right behind pm's own maximise, before the maximised
// place has been seen, gives the frame back its normal state and size.
TEST_F(PmFrameUnderWindowManager, ARestoreRightAfterPmsMaximiseReachesTheFrame) {
    const pm::Rect normal = frame_rect();
    WinSendMsg(frame_, WM_SYSCOMMAND, MPFROMSHORT(SC_MAXIMIZE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    ASSERT_TRUE(has_style(frame_, WS_MAXIMIZED));
    probe_->request_maximized(window_, false);
    EXPECT_TRUE(run_until([&] {
        return !has_style(frame_, WS_MAXIMIZED) && frame_rect() == normal &&
               probe_->place(window_) == host_place(normal) && !client_sizes().empty() &&
               client_sizes().back() == client_size_for(normal);
    })) << frame_rect().width()
        << "x" << frame_rect().height() << " " << probe_->property(window_, "_NET_WM_STATE");
}

// pm's minimise iconifies the window as the window manager knows it; the window manager's
// restore (a task bar click) brings the frame back at its place.
TEST_F(PmFrameUnderWindowManager, MinimiseIconifiesAndRestoreBringsTheFrameBack) {
    const pm::Rect normal = frame_rect();
    WinSendMsg(frame_, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    EXPECT_TRUE(run_until([&] {
        return probe_->property(window_, "WM_STATE").find("Iconic") != std::string::npos;
    })) << probe_->property(window_, "WM_STATE");
    EXPECT_TRUE(has_style(frame_, WS_MINIMIZED));

    ASSERT_TRUE(probe_->xdotool({"windowactivate", "--sync", std::to_string(window_)}));
    EXPECT_TRUE(run_until([&] {
        return !has_style(frame_, WS_MINIMIZED) && frame_rect() == normal &&
               probe_->place(window_) == host_place(normal);
    })) << frame_rect().width()
        << "x" << frame_rect().height();
    EXPECT_NE(probe_->property(window_, "WM_STATE").find("Normal"), std::string::npos);
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame_);
}

} // namespace
} // namespace corvane::test
