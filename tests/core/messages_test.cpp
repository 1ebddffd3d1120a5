// Message order: sends are direct calls, posts come in order, nested sends and nested loops,
// PM's order of retrieval, filters, WM_QUIT, and messages for windows that are gone.
#include "fixture.h"

using namespace coretest;

namespace {

class Messages : public CoreTest {};

constexpr ULONG A = WM_USER + 1, B = WM_USER + 2, C = WM_USER + 3, D = WM_USER + 4;

TEST_F(Messages, SentBeforePostedAndPostedInOrder) {
    HWND w = make("w");
    record_only({A, B, C, D});
    WinPostMsg(w, A, MPFROMLONG(1), 0);
    WinPostMsg(w, B, MPFROMLONG(2), 0);
    WinSendMsg(w, C, MPFROMLONG(3), 0); // arrives at once, before the posted ones
    WinPostMsg(w, A, MPFROMLONG(4), 0);
    EXPECT_EQ(log(), (std::vector<Seen>{{"w", C, 3}}));
    EXPECT_EQ(pump(), pm::PumpResult::Idle);
    EXPECT_EQ(log(), (std::vector<Seen>{{"w", C, 3}, {"w", A, 1}, {"w", B, 2}, {"w", A, 4}}));
}

TEST_F(Messages, SendReturnsTheResultAndNests) {
    HWND a = make("a");
    HWND b = make("b");
    record_only({A, B, C});
    on("a", A, [&](HWND, ULONG, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
        // The nested send runs to completion inside this one.
        const LONG inner = LONGFROMMR(WinSendMsg(b, B, mp1, 0));
        WinSendMsg(b, C, 0, 0);
        return MRFROMLONG(inner + 1);
    });
    on("b", B, [](HWND, ULONG, MPARAM mp1, MPARAM) -> std::optional<MRESULT> {
        return MRFROMLONG(LONGFROMMP(mp1) * 10);
    });
    EXPECT_EQ(LONGFROMMR(WinSendMsg(a, A, MPFROMLONG(4), 0)), 41);
    EXPECT_EQ(msgs(), (std::vector<SeenMsg>{{"a", A}, {"b", B}, {"b", C}}));
}

// A procedure that runs a loop of its own (as a modal dialog does) gets the messages posted
// before and during that loop, in order; the outer loop then sees only what is left.
TEST_F(Messages, NestedLoopReceivesMessagesPostedMeanwhile) {
    HWND w = make("w");
    record_only({A, B, C, D});
    on("w", A, [&](HWND, ULONG, MPARAM, MPARAM) -> std::optional<MRESULT> {
        WinPostMsg(w, C, 0, 0);
        QMSG q;
        while (WinPeekMsg(hab, &q, NULLHANDLE, B, C, PM_REMOVE))
            WinDispatchMsg(hab, &q);
        return MRFROMLONG(0);
    });
    WinPostMsg(w, A, 0, 0);
    WinPostMsg(w, D, 0, 0);
    WinPostMsg(w, B, 0, 0);
    pump();
    // The nested loop's filter (B..C) takes B and C and leaves D for the outer loop.
    EXPECT_EQ(msgs(), (std::vector<SeenMsg>{{"w", A}, {"w", B}, {"w", C}, {"w", D}}));
}

TEST_F(Messages, RetrievalOrderIsPostedInputPaintTimer) {
    HWND w = make("w", HWND_DESKTOP, WS_VISIBLE, {0, 0, 100, 100});
    pump();
    record_only({A, WM_CHAR, WM_PAINT, WM_TIMER});
    WinSetFocus(HWND_DESKTOP, w);
    WinStartTimer(hab, w, 1, 10);
    host.advance(10);
    WinInvalidateRect(w, nullptr, FALSE);
    host.key(VK_ESC);
    WinPostMsg(w, A, 0, 0);
    pump();
    EXPECT_EQ(msgs(),
              (std::vector<SeenMsg>{
                  {"w", A}, {"w", WM_CHAR}, {"w", WM_CHAR}, {"w", WM_PAINT}, {"w", WM_TIMER}}));
}

TEST_F(Messages, PeekWithoutRemovingLeavesTheMessage) {
    HWND w = make("w");
    pump();
    WinPostMsg(w, A, MPFROMLONG(7), 0);
    QMSG q{};
    ASSERT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(q.msg, A);
    ASSERT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE));
    EXPECT_EQ(q.msg, A);
    EXPECT_EQ(LONGFROMMP(q.mp1), 7);
    EXPECT_EQ(q.hwnd, w);
    EXPECT_FALSE(WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE));
}

struct FilterCase {
    const char* name;
    bool by_window; // filter on the parent window (its child's messages count too)
    ULONG first, last;
    std::vector<SeenMsg> expected;
};

class MessageFilters : public Messages, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(MessageFilters, TakeOnlyWhatTheFilterAccepts) {
    const FilterCase& c = GetParam();
    HWND parent = make("parent");
    HWND child = make("child", parent);
    HWND other = make("other");
    pump();
    record_only({A, B, C, D});
    WinPostMsg(other, A, 0, 0);
    WinPostMsg(child, B, 0, 0);
    WinPostMsg(parent, C, 0, 0);
    WinPostMsg(other, D, 0, 0);
    QMSG q;
    while (WinPeekMsg(hab, &q, c.by_window ? parent : NULLHANDLE, c.first, c.last, PM_REMOVE))
        WinDispatchMsg(hab, &q);
    EXPECT_EQ(msgs(), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MessageFilters,
    ::testing::Values(
        FilterCase{
            "everything", false, 0, 0, {{"other", A}, {"child", B}, {"parent", C}, {"other", D}}},
        FilterCase{"range", false, B, C, {{"child", B}, {"parent", C}}},
        FilterCase{"reversed range excludes the gap", false, D, A, {{"other", A}, {"other", D}}},
        FilterCase{"window and descendants", true, 0, 0, {{"child", B}, {"parent", C}}},
        FilterCase{"window and range", true, C, D, {{"parent", C}}}),
    CaseName{});

TEST_F(Messages, CloseEndsTheLoopThroughQuit) {
    HWND w = make("w");
    pump();
    WinPostMsg(w, WM_CLOSE, 0, 0);
    QMSG q;
    host.when_idle([] { FAIL() << "the loop should have ended before waiting"; });
    int dispatched = 0;
    while (WinGetMsg(hab, &q, NULLHANDLE, 0, 0)) {
        WinDispatchMsg(hab, &q);
        ++dispatched;
    }
    EXPECT_EQ(q.msg, WM_QUIT);
    EXPECT_EQ(dispatched, 1); // WM_CLOSE itself; its default processing posted WM_QUIT
    EXPECT_TRUE(WinIsWindow(hab, w)) << "WM_CLOSE does not destroy the window";
}

TEST_F(Messages, QuitIsNotTakenByAWindowFilter) {
    HWND w = make("w");
    pump();
    WinPostQueueMsg(hmq, WM_QUIT, 0, 0);
    QMSG q;
    EXPECT_FALSE(WinPeekMsg(hab, &q, w, 0, 0, PM_REMOVE));
    ASSERT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE));
    EXPECT_EQ(q.msg, WM_QUIT);
}

TEST_F(Messages, MessagesForADestroyedWindowAreNeverDelivered) {
    HWND a = make("a");
    HWND b = make("b");
    pump();
    record_only({A, B});
    WinPostMsg(a, A, 0, 0);
    WinPostMsg(b, B, 0, 0);
    on("b", B, [&](HWND, ULONG, MPARAM, MPARAM) -> std::optional<MRESULT> {
        WinPostMsg(a, A, 0, 0);
        return std::nullopt;
    });
    // Take a's message out by hand, destroy a, then dispatch the stale QMSG anyway.
    QMSG stale;
    ASSERT_TRUE(WinPeekMsg(hab, &stale, a, 0, 0, PM_REMOVE));
    WinDestroyWindow(a);
    EXPECT_EQ(WinDispatchMsg(hab, &stale), nullptr);
    pump();
    EXPECT_EQ(msgs(), (std::vector<SeenMsg>{{"b", B}})) << "b's post to the dead a is refused";
}

TEST_F(Messages, PostToAQueueAndToNoWindow) {
    WinPostMsg(NULLHANDLE, A, MPFROMLONG(5), 0);
    QMSG q;
    ASSERT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE));
    EXPECT_EQ(q.hwnd, NULLHANDLE);
    EXPECT_EQ(q.msg, A);
    EXPECT_EQ(WinDispatchMsg(hab, &q), nullptr); // no window: nobody to call
    EXPECT_FALSE(WinPostQueueMsg(hmq + 1, A, 0, 0));
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_HMQ);
}

} // namespace
