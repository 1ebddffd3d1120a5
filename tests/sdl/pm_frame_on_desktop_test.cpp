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

} // namespace
} // namespace corvane::test
