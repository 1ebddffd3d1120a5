// Making frames: the client of the named class, WS_VISIBLE, FCF_TASKLIST and FCF_ICON as the
// host sees them, resource flags without resources, and WM_SAVEAPPLICATION at the loop's end.
#include "pm/pmres.h"
#include "pm_session.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pm::testing {
namespace {

using FrameCreate = PmSession;

HWND make(ULONG flags, ULONG style = 0, ULONG id = 10, HWND* client = nullptr) {
    HWND c = NULLHANDLE;
    const HWND f = WinCreateStdWindow(HWND_DESKTOP, style, &flags, kRecorderClass, "Corvane", 0,
                                      NULLHANDLE, id, &c);
    if (client)
        *client = c;
    return f;
}

TEST_F(FrameCreate, ClientOfTheNamedClass) {
    HWND client = NULLHANDLE;
    const HWND frame = make(FCF_TITLEBAR, 0, 10, &client);
    ASSERT_NE(frame, NULLHANDLE);
    EXPECT_EQ(WinWindowFromID(frame, FID_CLIENT), client);
    char name[32] = {};
    WinQueryClassName(client, sizeof name, name);
    EXPECT_STREQ(name, kRecorderClass);
    EXPECT_EQ(WinQueryWindow(client, QW_OWNER), frame);
    // The client's WM_CREATE ran inside the call.
    const auto creates = received(WM_CREATE);
    EXPECT_TRUE(std::any_of(creates.begin(), creates.end(),
                            [&](const Received& r) { return r.hwnd == client; }));
    char title[32] = {};
    WinQueryWindowText(WinWindowFromID(frame, FID_TITLEBAR), sizeof title, title);
    EXPECT_STREQ(title, "Corvane");
}

TEST_F(FrameCreate, FrameTextIsTheTitle) {
    const HWND frame = make(FCF_TITLEBAR);
    WinSetWindowText(frame, "Renamed");
    char title[32] = {};
    WinQueryWindowText(WinWindowFromID(frame, FID_TITLEBAR), sizeof title, title);
    EXPECT_STREQ(title, "Renamed");
    EXPECT_EQ(host_.window(frame)->title, "Renamed");
}

TEST_F(FrameCreate, ControlsAddedToAPlainFrame) {
    const HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Plain", 0, 0, 0, 200, 100,
                                       NULLHANDLE, HWND_TOP, 5, nullptr, nullptr);
    ASSERT_NE(frame, NULLHANDLE);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(frame, WM_QUERYFRAMECTLCOUNT, 0, 0)), 0);
    FRAMECDATA data{sizeof(FRAMECDATA), FCF_TITLEBAR | FCF_VERTSCROLL, 0, 5};
    EXPECT_TRUE(WinCreateFrameControls(frame, &data, "Added"));
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(frame, WM_QUERYFRAMECTLCOUNT, 0, 0)), 2);
    SWP title{};
    WinQueryWindowPos(WinWindowFromID(frame, FID_TITLEBAR), &title);
    EXPECT_EQ(title.cx, 200) << "laid out at once";
    EXPECT_FALSE(WinCreateFrameControls(frame, nullptr, "x"));
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_PARAMETER);
    EXPECT_FALSE(WinCreateFrameControls(0x4242, &data, "x"));
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_HWND);
}

TEST_F(FrameCreate, BadClientClassFailsTheCall) {
    ULONG flags = FCF_TITLEBAR;
    HWND client = 123;
    EXPECT_EQ(
        WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "NoSuchClass", "", 0, NULLHANDLE, 1, &client),
        NULLHANDLE);
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_CLASS);
    EXPECT_EQ(client, NULLHANDLE);
    EXPECT_TRUE(host_.windows_top_first().empty()) << "the half-made frame is gone";
}

TEST_F(FrameCreate, VisibleStyleShowsTheFrame) {
    EXPECT_FALSE(WinIsWindowVisible(make(FCF_TITLEBAR)));
    const HWND shown = make(FCF_TITLEBAR | FCF_SHELLPOSITION, WS_VISIBLE);
    EXPECT_TRUE(WinIsWindowVisible(shown));
    EXPECT_TRUE(host_.window(shown)->shown);
    SWP s{};
    WinQueryWindowPos(shown, &s);
    EXPECT_GT(s.cx, 0) << "FCF_SHELLPOSITION gives it a place and a size";
}

TEST_F(FrameCreate, MenuAndAcceleratorsWithoutResourcesStillMakeAFrame) {
    const HWND frame = make(FCF_MENU | FCF_ACCELTABLE | FCF_TITLEBAR, 0, 999);
    EXPECT_NE(frame, NULLHANDLE);
}

TEST_F(FrameCreate, TaskListEntryForTheHost) {
    const HWND listed = make(FCF_TITLEBAR | FCF_TASKLIST);
    const HWND plain = make(FCF_TITLEBAR);
    EXPECT_EQ(host_.window(listed)->task_list, TaskList::Listed);
    EXPECT_EQ(host_.window(plain)->task_list, TaskList::Absent);
    EXPECT_EQ(host_.window(listed)->title, "Corvane");
    EXPECT_TRUE(WinQueryWindowULong(listed, QWL_STYLE) & FS_TASKLIST);
}

const ULONG kPalette[16] = {0x000000, 0xFF0000};
const char* const kRows16[] = {
    "1111111111111111", "1..............1", "1..............1", "1..............1",
    "1..............1", "1..............1", "1..............1", "1..............1",
    "1..............1", "1..............1", "1..............1", "1..............1",
    "1..............1", "1..............1", "1..............1", "1111111111111111"};
// A 32-pixel red outline around transparent pixels, made the way kRows16 is spelled out.
const char* const* rows32() {
    static const std::vector<std::string> rows = [] {
        std::vector<std::string> r(32, "1" + std::string(30, '.') + "1");
        r.front() = r.back() = std::string(32, '1');
        return r;
    }();
    static const std::vector<const char*> pointers = [] {
        std::vector<const char*> p;
        for (const std::string& row : rows)
            p.push_back(row.c_str());
        return p;
    }();
    return pointers.data();
}
const PMPALETTEIMAGE kImages[] = {{16, 16, kPalette, kRows16}, {32, 32, kPalette, rows32()}};
const PMICON kIcon{2, kImages};
const PmResource kIconResource(NULLHANDLE, 77, &kIcon);

TEST_F(FrameCreate, IconFromTheProgramsResources) {
    const HWND with_icon = make(FCF_TITLEBAR | FCF_ICON, 0, 77);
    EXPECT_EQ(host_.window(with_icon)->icon, (Size{32, 32})) << "the image that fits the host";
    const HWND without = make(FCF_TITLEBAR | FCF_ICON, 0, 78);
    ASSERT_NE(without, NULLHANDLE);
    EXPECT_EQ(host_.window(without)->icon, (Size{0, 0}));
}

TEST_F(FrameCreate, MinimizedFrameShowsTheProgramsIcon) {
    const HWND frame = make(FCF_TITLEBAR | FCF_ICON | FCF_MINBUTTON, 0, 77);
    WinSetWindowPos(frame, NULLHANDLE, 10, 10, 300, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW);
    WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE);
    pump();
    // The 40 x 40 icon frame holds the 32-pixel image scaled into its middle: red outline
    // pixels and the face colour through the transparent ones.
    EXPECT_EQ(pixel(frame, frame, 20, 20), 0xCCCCCCU);
    EXPECT_EQ(pixel(frame, frame, 4, 20), 0xFF0000U);
}

// WM_SAVEAPPLICATION: the client of every task-list frame hears it once when the application
// ends, before WinGetMsg returns FALSE; a frame without a task-list entry does not pass it on.
TEST_F(FrameCreate, SaveApplicationBeforeTheLoopEnds) {
    HWND listed_client = NULLHANDLE, other_client = NULLHANDLE;
    make(FCF_TITLEBAR | FCF_TASKLIST, 0, 10, &listed_client);
    make(FCF_TITLEBAR, 0, 11, &other_client);
    WinPostMsg(listed_client, WM_CLOSE, nullptr, nullptr);
    QMSG q{};
    std::size_t saves_while_running = 0;
    while (WinGetMsg(hab_, &q, NULLHANDLE, 0, 0)) {
        saves_while_running += received(WM_SAVEAPPLICATION).size();
        WinDispatchMsg(hab_, &q);
    }
    EXPECT_EQ(saves_while_running, 0U);
    const std::vector<Received> saves = received(WM_SAVEAPPLICATION);
    ASSERT_EQ(saves.size(), 1U);
    EXPECT_EQ(saves[0].hwnd, listed_client);
    // In order: the close, then the save (the loop has not ended until it returns).
    const auto& all = received();
    const auto close =
        std::find_if(all.begin(), all.end(), [](const Received& r) { return r.msg == WM_CLOSE; });
    const auto save = std::find_if(all.begin(), all.end(),
                                   [](const Received& r) { return r.msg == WM_SAVEAPPLICATION; });
    EXPECT_LT(close, save);
}

// Making, showing, activating, maximising and restoring a frame is no failure, whichever frame
// controls it has: the last error stays clear (a program that checks it after a call of its own
// must not find the frame's).
TEST_F(FrameCreate, FrameShapesLeaveNoError) {
    const ULONG shapes[] = {0, FCF_TITLEBAR, FCF_SIZEBORDER, FCF_TASKLIST,
                            FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX | FCF_SIZEBORDER |
                                FCF_VERTSCROLL | FCF_HORZSCROLL};
    for (const ULONG shape : shapes) {
        SCOPED_TRACE(shape);
        WinGetLastError(hab_);
        const HWND frame = make(shape);
        ASSERT_NE(frame, NULLHANDLE);
        for (const ULONG change : {SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ACTIVATE,
                                   ULONG(SWP_MAXIMIZE), ULONG(SWP_RESTORE), ULONG(SWP_HIDE)}) {
            WinSetWindowPos(frame, NULLHANDLE, 10, 10, 300, 200, change);
            pump();
            EXPECT_EQ(WinGetLastError(hab_), ERRORID{0}) << "after " << change;
        }
    }
}

} // namespace
} // namespace pm::testing
