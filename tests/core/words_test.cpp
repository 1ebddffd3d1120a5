// Window words, the subclass chain, window text, ids and the typed control-state slot.
#include "core/control_state.h"
#include "fixture.h"

using namespace coretest;

namespace {

// Checks what a window carries with it: its words, procedure chain, text, enabled state and
// control-state slot. Each test makes a window of its own through the fixture, changes it through
// the window calls and reads the result back, from the window, the host or the message log. The
// subclass test also shares a chain log and two saved procedures with its window procedures
// through globals, so it clears the log before each send.
class Words : public CoreTest {};

TEST_F(Words, UserSlotHoldsAPointerAndClassBytesFollow) {
    HWND w = make("w"); // the recording class has 16 data bytes
    int target = 0;
    ASSERT_TRUE(WinSetWindowPtr(w, QWL_USER, &target));
    EXPECT_EQ(WinQueryWindowPtr(w, QWL_USER), &target);
    // With 8-byte pointers this is 8 + 16 - 4 = 20, the last offset where four bytes still fit
    // into the 24.
    const LONG last_ulong = static_cast<LONG>(sizeof(void*)) + 16 - 4;
    EXPECT_TRUE(WinSetWindowULong(w, last_ulong, 0xCAFEF00D));
    EXPECT_EQ(WinQueryWindowULong(w, last_ulong), 0xCAFEF00Du);
    // Offset 22 is the upper half of that ULONG in little-endian order, so 0xCAFEF00D becomes
    // 0x1234F00D.
    EXPECT_TRUE(WinSetWindowUShort(w, last_ulong + 2, 0x1234));
    EXPECT_EQ(WinQueryWindowULong(w, last_ulong), 0x1234F00Du) << "the words share their bytes";
    EXPECT_EQ(WinQueryWindowPtr(w, QWL_USER), &target) << "class bytes do not touch QWL_USER";
}

TEST_F(Words, OffsetsOutsideTheWordsAreRefused) {
    HWND w = make("w");
    const LONG end = static_cast<LONG>(sizeof(void*)) + 16;
    // With end = 24, four bytes at 21, eight at 17 and two at 23 would each run to 25, one past
    // the end. Two bytes at 24 start outside, and -100 is refused as well.
    struct Case {
        LONG index;
        int size; // 2, 4 or 8
    } cases[] = {{end - 3, 4}, {end, 2}, {end - 7, 8}, {-100, 4}, {end - 1, 2}};
    for (const Case& c : cases) {
        const BOOL ok = c.size == 2   ? WinSetWindowUShort(w, c.index, 1)
                        : c.size == 4 ? WinSetWindowULong(w, c.index, 1)
                                      : WinSetWindowPtr(w, c.index, &w);
        EXPECT_FALSE(ok) << c.index << "/" << c.size;
        EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_WINDOW_WORD);
    }
}

TEST_F(Words, ReservedIndicesReachTheRecord) {
    HWND w = make("w", HWND_DESKTOP, WS_VISIBLE | WS_TABSTOP, {0, 0, 10, 10}, 0, 33);
    EXPECT_EQ(WinQueryWindowUShort(w, QWS_ID), 33);
    EXPECT_TRUE(WinSetWindowUShort(w, QWS_ID, 34));
    // The lookup finds the window by its new id, so writing QWS_ID changes the id itself and not a
    // copy.
    EXPECT_EQ(WinWindowFromID(HWND_DESKTOP, 34), w);
    EXPECT_EQ(WinQueryWindowULong(w, QWL_STYLE) & (WS_VISIBLE | WS_TABSTOP),
              WS_VISIBLE | WS_TABSTOP);
    EXPECT_EQ(WinQueryWindowULong(w, QWL_HMQ), hmq);
    EXPECT_EQ(WinQueryWindowPtr(w, QWP_PFNWP), reinterpret_cast<PVOID>(&record_proc));
}

// Two layers of subclassing, each keeping the procedure it replaced in QWL_USER of a window
// of its own, as programs do: every message runs outermost first down to the class procedure.
std::vector<std::string> g_chain;

MRESULT EXPENTRY outer(HWND h, ULONG m, MPARAM a, MPARAM b);
MRESULT EXPENTRY inner(HWND h, ULONG m, MPARAM a, MPARAM b);
// Each holds what WinSubclassWindow returned and must be set before its layer gets a message,
// since the layer calls it unchecked. One pair of globals serves one subclassed window at a time.
PFNWP g_before_outer = nullptr;
PFNWP g_before_inner = nullptr;

MRESULT EXPENTRY inner(HWND h, ULONG m, MPARAM a, MPARAM b) {
    if (m == WM_USER)
        g_chain.push_back("inner");
    return g_before_inner(h, m, a, b);
}
MRESULT EXPENTRY outer(HWND h, ULONG m, MPARAM a, MPARAM b) {
    if (m == WM_USER) {
        g_chain.push_back("outer");
        // Only an mp1 of 1 is answered here, with 99, which can't be confused with the 5 of the
        // class handler.
        if (LONGFROMMP(a) == 1)
            return MRFROMLONG(99); // consumed: the rest of the chain never sees it
    }
    return g_before_outer(h, m, a, b);
}

TEST_F(Words, SubclassChainRunsOutermostFirst) {
    HWND w = make("w");
    g_chain.clear();
    // The order matters: inner goes on first and replaces record_proc, then outer goes on top and
    // gets inner back as the procedure it replaced.
    g_before_inner = WinSubclassWindow(w, inner);
    EXPECT_EQ(g_before_inner, &record_proc);
    g_before_outer = WinSubclassWindow(w, outer);
    EXPECT_EQ(g_before_outer, &inner);
    record_only({WM_USER});
    on("w", WM_USER, [](HWND, ULONG, MPARAM, MPARAM) -> std::optional<MRESULT> {
        g_chain.push_back("class");
        return MRFROMLONG(5);
    });
    EXPECT_EQ(LONGFROMMR(WinSendMsg(w, WM_USER, 0, 0)), 5);
    EXPECT_EQ(g_chain, (std::vector<std::string>{"outer", "inner", "class"}));
    g_chain.clear();
    EXPECT_EQ(LONGFROMMR(WinSendMsg(w, WM_USER, MPFROMLONG(1), 0)), 99);
    EXPECT_EQ(g_chain, (std::vector<std::string>{"outer"}));
    EXPECT_EQ(WinSubclassWindow(0x8000'1234, outer), nullptr);
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_HWND);
}

TEST_F(Words, TextRoundTripsAndTruncatesToTheBuffer) {
    HWND w = make("w");
    ASSERT_TRUE(WinSetWindowText(w, "Hello, world"));
    EXPECT_EQ(WinQueryWindowTextLength(w), 12);
    // Six bytes hold five characters and the terminating zero, hence "Hello" and a result of 5.
    char big[64], small[6];
    EXPECT_EQ(WinQueryWindowText(w, sizeof big, big), 12);
    EXPECT_STREQ(big, "Hello, world");
    EXPECT_EQ(WinQueryWindowText(w, sizeof small, small), 5);
    EXPECT_STREQ(small, "Hello");
    // A length of 0 leaves no room even for the zero. The error code tells this 0 from that of an
    // empty text.
    EXPECT_EQ(WinQueryWindowText(w, 0, small), 0);
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_PARAMETER);
}

TEST_F(Words, TopLevelTitleReachesTheHost) {
    HWND w = make("w");
    WinSetWindowText(w, "Corvane");
    ASSERT_NE(host.window(w), nullptr);
    EXPECT_EQ(host.window(w)->title, "Corvane");
}

TEST_F(Words, EnableSendsEnableOnceAndDisabledWindowsTakeNoClicks) {
    HWND w = make("w", HWND_DESKTOP, WS_VISIBLE, {0, 0, 50, 50});
    pump();
    record_only({WM_ENABLE, WM_BUTTON1DOWN});
    EXPECT_TRUE(WinEnableWindow(w, FALSE));
    EXPECT_TRUE(WinEnableWindow(w, FALSE)); // no change, no message
    EXPECT_FALSE(WinIsWindowEnabled(w));
    host.click({10, 10});
    // The click must be handled before the window is enabled again, or it would meet an enabled
    // window.
    pump();
    EXPECT_TRUE(WinEnableWindow(w, TRUE));
    EXPECT_EQ(log(), (std::vector<Seen>{{"w", WM_ENABLE, FALSE}, {"w", WM_ENABLE, TRUE}}));
}

// Counts its living instances in the test's own variable, which has to outlive the window that
// owns the Blob.
struct Blob : pm::ControlState {
    explicit Blob(int* alive) : alive(alive) { ++*alive; }
    ~Blob() override { --*alive; }
    int* alive;
};

TEST_F(Words, ControlStateLivesThroughDestroyAndIsDeletedAfter) {
    HWND w = make("w");
    int alive = 0;
    ASSERT_TRUE(pm::set_control_state(w, std::make_unique<Blob>(&alive)));
    EXPECT_EQ(alive, 1);
    EXPECT_NE(pm::control_state_as<Blob>(w), nullptr);
    bool readable_in_destroy = false;
    on("w", WM_DESTROY, [&](HWND self, ULONG, MPARAM, MPARAM) -> std::optional<MRESULT> {
        readable_in_destroy = pm::control_state_as<Blob>(self) != nullptr;
        return std::nullopt;
    });
    WinDestroyWindow(w);
    EXPECT_TRUE(readable_in_destroy);
    // Back to 0 once WinDestroyWindow has returned: the slot owned the Blob and deleted it after
    // WM_DESTROY had run.
    EXPECT_EQ(alive, 0);
    EXPECT_EQ(pm::control_state(w), nullptr);
}

} // namespace
