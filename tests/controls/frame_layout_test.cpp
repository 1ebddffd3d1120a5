// The frame-control protocol: WM_QUERYFRAMECTLCOUNT, the SWP records of WM_FORMATFRAME, and a
// subclassed frame that adds a control below the client.
#include "pm_session.h"

#include <vector>

namespace pm::testing {
namespace {

// The defaulted equality compares all four members, so a single EXPECT_EQ checks position and size
// together.
struct Box {
    LONG x, y, cx, cy;
    friend bool operator==(const Box&, const Box&) = default;
};
// GoogleTest finds this by argument-dependent lookup and uses it for failure messages, so it has
// to stay in the same namespace as Box.
void PrintTo(const Box& b, std::ostream* os) {
    *os << "{" << b.x << ", " << b.y << ", " << b.cx << ", " << b.cy << "}";
}

Box box_of(const SWP& s) {
    return {s.x, s.y, s.cx, s.cy};
}
// The SWP starts zeroed, so a query that writes nothing gives an empty box instead of leftover
// stack values.
Box box_of(HWND hwnd) {
    SWP s{};
    WinQueryWindowPos(hwnd, &s);
    return box_of(s);
}

constexpr ULONG kProductFlags = 0xC83F; // title, system menu, menu, sizing border, min/max,
                                        // task list, icon, accelerators
constexpr ULONG kShown = SWP_SIZE | SWP_MOVE | SWP_SHOW;

class FrameLayout : public PmSession {
protected:
    // The window is created with no style bits and then placed, sized and shown in one call, which
    // is what makes the frame lay out its controls. Each call overwrites frame_ and client_
    // without destroying the earlier frame, so a test that makes several has to destroy each one
    // itself.
    HWND make_frame(ULONG flags, LONG cx, LONG cy) {
        frame_ = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kRecorderClass, "Title", 0, NULLHANDLE,
                                    10, &client_);
        WinSetWindowPos(frame_, NULLHANDLE, 10, 10, cx, cy, SWP_SIZE | SWP_MOVE | SWP_SHOW);
        return frame_;
    }
    // The records as the frame's procedure fills them, by control id.
    std::vector<SWP> format() {
        // WM_FORMATFRAME writes into the caller's array and is not told its length, so the count
        // must be asked first and the array made at least that long.
        const auto count = USHORT(SHORT1FROMMR(WinSendMsg(frame_, WM_QUERYFRAMECTLCOUNT, 0, 0)));
        std::vector<SWP> records(count);
        const auto filled =
            USHORT(SHORT1FROMMR(WinSendMsg(frame_, WM_FORMATFRAME, records.data(), nullptr)));
        // Trimming to the number the frame says it filled keeps untouched zero records out of the
        // comparison with the expected count.
        records.resize(filled);
        return records;
    }
    // An SWP carries a window handle and no control id, so the id is turned into a handle first.
    // The result points into the caller's vector and is valid only while that vector is alive and
    // unchanged.
    const SWP* record_of(const std::vector<SWP>& records, USHORT id) {
        const HWND h = WinWindowFromID(frame_, id);
        for (const SWP& s : records)
            if (s.hwnd == h)
                return &s;
        return nullptr;
    }
    HWND frame_ = NULLHANDLE;
    HWND client_ = NULLHANDLE;
};

struct ExpectedRecord {
    USHORT id;
    Box box;
};
// Worked example for 640 x 480 with border 4: the title row starts at 480 - 4 - 22 = 454, the
// title bar is 640 - 8 - 22 - 40 = 570 wide, and the client is 454 - 4 = 450 high. Record order is
// not checked, since records are looked up by id.
struct LayoutCase {
    const char* name;
    ULONG flags;
    // The outer size of the frame. When it is too small the parts are cut to the space inside the
    // border: 30 x 20 leaves 22 x 12, so the title row is 12 high, the system menu takes the full
    // 22, and title bar, buttons and client height come down to 0.
    LONG cx, cy;
    std::vector<ExpectedRecord> records; // every record the frame fills
};

// Sizing border 4, title row 22, min/max buttons 20 each, scroll bars 16 (the system values).
const LayoutCase kLayouts[] = {
    {"product frame",
     kProductFlags,
     640,
     480,
     {{FID_SYSMENU, {4, 454, 22, 22}},
      {FID_TITLEBAR, {26, 454, 570, 22}},
      {FID_MINMAX, {596, 454, 40, 22}},
      {FID_CLIENT, {4, 4, 632, 450}}}},
    {"product frame, other size",
     kProductFlags,
     300,
     200,
     {{FID_SYSMENU, {4, 174, 22, 22}},
      {FID_TITLEBAR, {26, 174, 230, 22}},
      {FID_MINMAX, {256, 174, 40, 22}},
      {FID_CLIENT, {4, 4, 292, 170}}}},
    {"scroll bars",
     FCF_TITLEBAR | FCF_SIZEBORDER | FCF_VERTSCROLL | FCF_HORZSCROLL,
     200,
     150,
     {{FID_TITLEBAR, {4, 124, 192, 22}},
      {FID_VERTSCROLL, {180, 20, 16, 104}},
      {FID_HORZSCROLL, {4, 4, 176, 16}},
      {FID_CLIENT, {4, 20, 176, 104}}}},
    {"thin border, max button only",
     FCF_TITLEBAR | FCF_BORDER | FCF_MAXBUTTON,
     100,
     60,
     {{FID_TITLEBAR, {1, 37, 78, 22}},
      {FID_MINMAX, {79, 37, 20, 22}},
      {FID_CLIENT, {1, 1, 98, 36}}}},
    {"no frame controls", 0, 50, 40, {{FID_CLIENT, {0, 0, 50, 40}}}},
    {"smaller than its parts",
     FCF_TITLEBAR | FCF_SYSMENU | FCF_MINMAX | FCF_SIZEBORDER,
     30,
     20,
     {{FID_SYSMENU, {4, 4, 22, 12}},
      {FID_TITLEBAR, {26, 4, 0, 12}},
      {FID_MINMAX, {26, 4, 0, 12}},
      {FID_CLIENT, {4, 4, 22, 0}}}},
};

TEST_F(FrameLayout, RecordsOfEveryControl) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        make_frame(c.flags, c.cx, c.cy);
        const std::vector<SWP> records = format();
        EXPECT_EQ(records.size(), c.records.size());
        // The count is asked again on its own because format() trims its result and would not show
        // a count larger than the records filled.
        EXPECT_EQ(ULONG(SHORT1FROMMR(WinSendMsg(frame_, WM_QUERYFRAMECTLCOUNT, 0, 0))),
                  c.records.size());
        for (const ExpectedRecord& e : c.records) {
            SCOPED_TRACE(e.id);
            const SWP* r = record_of(records, e.id);
            // A fatal check, because the next lines dereference r; a failure ends the whole test
            // and not only this case.
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(box_of(*r), e.box);
            EXPECT_EQ(r->fl, kShown);
            // The frame applied the same layout to its controls.
            EXPECT_EQ(box_of(WinWindowFromID(frame_, e.id)), e.box);
            EXPECT_TRUE(WinIsWindowVisible(WinWindowFromID(frame_, e.id)));
        }
        // The next round overwrites frame_, so this is the last point at which the handle is at
        // hand.
        WinDestroyWindow(frame_);
    }
}

// The menu service will add the action bar as a FID_MENU child; the layout already gives it
// the row below the title.
TEST_F(FrameLayout, ActionBarRowBelowTheTitle) {
    make_frame(kProductFlags, 640, 480);
    // Created with zero size and no WS_VISIBLE, so the position and visibility checked below can
    // come only from the frame's layout.
    const HWND menu = WinCreateWindow(frame_, kRecorderClass, "", 0, 0, 0, 0, 0, frame_, HWND_TOP,
                                      FID_MENU, nullptr, nullptr);
    // The new child does not move anything by itself; this message makes the frame lay out again.
    // The menu takes 20 off the client's top: 454 - 20 = 434 is its bottom, and 450 - 20 = 430 is
    // left for the client.
    WinSendMsg(frame_, WM_UPDATEFRAME, MPFROMLONG(LONG(FCF_MENU)), nullptr);
    EXPECT_EQ(box_of(menu), (Box{4, 434, 632, 20}));
    EXPECT_EQ(box_of(client_), (Box{4, 4, 632, 430}));
    EXPECT_TRUE(WinIsWindowVisible(menu));
}

TEST_F(FrameLayout, ClientRectangleInMp2) {
    make_frame(kProductFlags, 640, 480);
    // Room for eight records, more than the four this frame fills, since the count is not asked
    // here.
    std::vector<SWP> records(8);
    RECTL client{};
    WinSendMsg(frame_, WM_FORMATFRAME, records.data(), &client);
    EXPECT_EQ(client.xLeft, 4);
    EXPECT_EQ(client.yBottom, 4);
    // Right and top are edges, not sizes: 4 + 632 = 636 and 4 + 450 = 454.
    EXPECT_EQ(client.xRight, 636);
    EXPECT_EQ(client.yTop, 454);
}

TEST_F(FrameLayout, MinimizedFrameHidesItsControls) {
    make_frame(kProductFlags, 640, 480);
    // Without SWP_MOVE or SWP_SIZE the four zeros are ignored; the same holds for the restore
    // below.
    WinSetWindowPos(frame_, NULLHANDLE, 0, 0, 0, 0, SWP_MINIMIZE);
    for (const SWP& r : format())
        EXPECT_TRUE(r.fl & SWP_HIDE);
    EXPECT_FALSE(WinIsWindowVisible(client_));
    WinSetWindowPos(frame_, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE);
    EXPECT_TRUE(WinIsWindowVisible(client_));
    EXPECT_EQ(box_of(client_), (Box{4, 4, 632, 450}));
}

// The program's replacement frame procedure: one more control, a status line as high as the
// min/max control, taken off the bottom of the client.
constexpr USHORT kStatusId = 1004;
// Holds the old procedure's answers before the extra one is added. It is a global because a window
// procedure has no access to the fixture, so the test clears it before the resize it wants to
// observe.
std::vector<ULONG> g_counts_answered;

// Calls the old procedure first and then amends its answer. That procedure is read from QWL_USER
// on every message, so the pointer must be stored there before any message arrives.
MRESULT EXPENTRY status_frame_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto old_proc = reinterpret_cast<PFNWP>(WinQueryWindowPtr(hwnd, QWL_USER));
    switch (msg) {
    case WM_QUERYFRAMECTLCOUNT: {
        const auto count = USHORT(SHORT1FROMMR(old_proc(hwnd, msg, mp1, mp2)));
        g_counts_answered.push_back(count);
        // Must agree with the number returned for WM_FORMATFRAME, because callers size the array
        // from this answer.
        return MRFROMSHORT(SHORT(count + 1));
    }
    case WM_FORMATFRAME: {
        const auto count = USHORT(SHORT1FROMMR(old_proc(hwnd, msg, mp1, mp2)));
        auto* swp = static_cast<SWP*>(mp1);
        const HWND client = WinWindowFromID(hwnd, FID_CLIENT);
        const HWND minmax = WinWindowFromID(hwnd, FID_MINMAX);
        USHORT item_client = 0, item_minmax = 0;
        for (USHORT i = 0; i < count; ++i) {
            if (swp[i].hwnd == client)
                item_client = i;
            if (swp[i].hwnd == minmax)
                item_minmax = i;
        }
        // The slot after the old procedure's records, index 4 when it filled four; it exists only
        // because the count answer was raised by one.
        SWP& status = swp[count];
        // With the client's flags the status line is shown when the client is shown and hidden
        // when it is hidden.
        status.fl = swp[item_client].fl;
        status.cy = swp[item_minmax].cy;
        status.cx = swp[item_client].cx;
        status.hwnd = WinWindowFromID(hwnd, kStatusId);
        status.x = swp[item_client].x;
        status.y = swp[item_client].y;
        // The client is changed only after the status record has copied its old position. From {4,
        // 4, 632, 450} and a height of 22 come status {4, 4, 632, 22} and client {4, 26, 632,
        // 428}.
        swp[item_client].cy -= status.cy;
        swp[item_client].y += status.cy;
        return MRFROMSHORT(SHORT(count + 1));
    }
    default: return old_proc(hwnd, msg, mp1, mp2);
    }
}

TEST_F(FrameLayout, SubclassAddsAControlBelowTheClient) {
    ULONG flags = kProductFlags;
    // make_frame() is not used because it sizes and shows the frame at once, before the status
    // child and the subclass are in place.
    frame_ = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kRecorderClass, "Title", 0, NULLHANDLE, 10,
                                &client_);
    const HWND status = WinCreateWindow(frame_, kRecorderClass, "", WS_CLIPSIBLINGS, 0, 0, 0, 0,
                                        frame_, HWND_TOP, kStatusId, nullptr, nullptr);
    WinSetWindowPtr(frame_, QWL_USER,
                    reinterpret_cast<PVOID>(WinSubclassWindow(frame_, status_frame_proc)));
    g_counts_answered.clear();
    WinSetWindowPos(frame_, NULLHANDLE, 10, 10, 640, 480, SWP_SIZE | SWP_MOVE | SWP_SHOW);

    // The frame asked the whole chain, so the subclass's count (the frame's own + 1) sized the
    // array, and the subclass's status record was applied with the client's flags.
    ASSERT_FALSE(g_counts_answered.empty());
    // The old procedure counts system menu, title bar, min/max and client; it does not count the
    // status child.
    EXPECT_EQ(g_counts_answered.front(), 4U);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(frame_, WM_QUERYFRAMECTLCOUNT, 0, 0)), 5);
    std::vector<SWP> records(5);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(frame_, WM_FORMATFRAME, records.data(), nullptr)), 5);
    EXPECT_EQ(records[4].fl, kShown);
    EXPECT_TRUE(WinIsWindowVisible(status)); // shown by the layout, never by anyone else

    for (LONG cx : {640L, 300L, 900L}) {
        SCOPED_TRACE(cx);
        WinSetWindowPos(frame_, NULLHANDLE, 0, 0, cx, 480, SWP_SIZE);
        const Box c = box_of(client_);
        const Box s = box_of(status);
        // Both controls lose the two 4-wide side borders, hence cx - 8. The height stays 480, so
        // the client's top stays at 26 + 428 = 454.
        EXPECT_EQ(s, (Box{4, 4, cx - 8, 22})) << "as high as the min/max control";
        EXPECT_EQ(c, (Box{4, 26, cx - 8, 428})) << "the client keeps its top edge";
    }
}

} // namespace
} // namespace pm::testing
