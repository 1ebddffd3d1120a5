// Creation and destruction: WM_CREATE refusing, the order of WM_DESTROY, handles invalid
// afterwards, a window destroying itself, and the messages that creation sends.
#include "fixture.h"

using namespace coretest;

namespace {

// Creates and destroys windows of the recording class and checks the messages they logged, whether
// their handles still count as windows, and the error left by a refused call. Handlers set with
// on() run inside the window procedure, so a test can refuse creation, copy the creation data or
// destroy a window from its own message. Creation and destruction send their messages directly, so
// the log is complete when the call returns; only posted messages need pump().
class Lifecycle : public CoreTest {};

// WM_CREATE first, then the first size, then the showing that WS_VISIBLE asks for.
TEST_F(Lifecycle, CreationSendsCreateThenSizeAndShowsWhenVisible) {
    // WM_ADJUSTWINDOWPOS is recorded although no entry for it is expected, so the exact comparison
    // below also proves that creation does not send it.
    record_only({WM_CREATE, WM_SIZE, WM_SHOW, WM_ADJUSTWINDOWPOS, WM_WINDOWPOSCHANGED});
    HWND w = make("w", HWND_DESKTOP, WS_VISIBLE, {5, 6, 45, 26});
    ASSERT_TRUE(w);
    EXPECT_EQ(msgs(),
              (std::vector<SeenMsg>{
                  {"w", WM_CREATE}, {"w", WM_SIZE}, {"w", WM_SHOW}, {"w", WM_WINDOWPOSCHANGED}}));
    // Old size, then new size: the window starts at 0 by 0 and becomes 45 - 5 = 40 wide and 26 - 6
    // = 20 high.
    EXPECT_EQ(log()[1], (Seen{"w", WM_SIZE, U2(0, 0), U2(40, 20)}));
    EXPECT_EQ(log()[2].mp1, std::uintptr_t{TRUE});
}

TEST_F(Lifecycle, InvisibleWindowWithoutSizeGetsOnlyCreate) {
    record_only({WM_CREATE, WM_SIZE, WM_SHOW, WM_WINDOWPOSCHANGED});
    // The size stays 0 by 0, so there is no change to report with WM_SIZE, and without WS_VISIBLE
    // nothing is shown.
    make("w", HWND_DESKTOP, 0, {0, 0, 0, 0});
    EXPECT_EQ(msgs(), (std::vector<SeenMsg>{{"w", WM_CREATE}}));
}

TEST_F(Lifecycle, CreateStructDescribesTheWindow) {
    HWND parent = make("parent");
    CREATESTRUCT seen{};
    std::string text;
    on(WM_CREATE, [&](HWND, ULONG, MPARAM, MPARAM mp2) -> std::optional<MRESULT> {
        seen = *static_cast<PCREATESTRUCT>(mp2);
        text = seen.pszText;
        // No result of its own: default processing goes on and the creation is not refused.
        return std::nullopt;
    });
    HWND w = make("child", parent, 0, {1, 2, 11, 22}, parent, 77);
    ASSERT_TRUE(w);
    EXPECT_EQ(seen.hwndParent, parent);
    EXPECT_EQ(seen.hwndOwner, parent);
    EXPECT_EQ(seen.id, 77u);
    // make() takes edges while the structure holds position and size: 11 - 1 = 10 and 22 - 2 = 20.
    EXPECT_EQ((std::vector<LONG>{seen.x, seen.y, seen.cx, seen.cy}),
              (std::vector<LONG>{1, 2, 10, 20}));
    EXPECT_EQ(text, "child");
    EXPECT_STREQ(seen.pszClass, "Rec");
}

TEST_F(Lifecycle, CreateCanRefuse) {
    // The handler is registered by window name because it must be in place before the window
    // exists. A TRUE result from WM_CREATE refuses the creation.
    on("no", WM_CREATE,
       [](HWND, ULONG, MPARAM, MPARAM) -> std::optional<MRESULT> { return MRFROMLONG(TRUE); });
    record_only({WM_CREATE, WM_DESTROY});
    HWND parent = make("parent");
    // Drops the parent's own WM_CREATE, so that the log holds only the refused window's messages.
    clear_log();
    EXPECT_EQ(make("no", parent), NULLHANDLE);
    EXPECT_EQ(WinGetLastError(hab), PMERR_CREATION_REFUSED);
    // A refused window still gets WM_DESTROY, so a procedure's cleanup there also runs after a
    // WM_CREATE that said no.
    EXPECT_EQ(msgs(), (std::vector<SeenMsg>{{"no", WM_CREATE}, {"no", WM_DESTROY}}));
    EXPECT_EQ(WinQueryWindow(parent, QW_TOP), NULLHANDLE) << "nothing is left in the tree";
}

// Destroying a window destroys its children first (each after its own children), then the
// window gets WM_DESTROY; every handle is invalid afterwards, and windows it owned are free.
TEST_F(Lifecycle, ChildrenGoFirstAndHandlesDieAfterwards) {
    HWND root = make("root");
    HWND a = make("a", root);
    HWND a1 = make("a1", a);
    HWND b = make("b", root);
    // Owned by root but a child of the desktop, so it is outside the tree that is destroyed and
    // only loses its owner.
    HWND owned = make("owned", HWND_DESKTOP, 0, {0, 0, 10, 10}, root);
    std::vector<BOOL> alive_during_root_destroy;
    on("root", WM_DESTROY, [&](HWND self, ULONG, MPARAM, MPARAM) -> std::optional<MRESULT> {
        // Taken while root handles WM_DESTROY: its own handle is still valid, but that of its
        // child a is already dead.
        alive_during_root_destroy = {WinIsWindow(hab, self), WinIsWindow(hab, a)};
        return std::nullopt;
    });
    record_only({WM_DESTROY});
    ASSERT_TRUE(WinDestroyWindow(root));
    // Children are taken topmost first: b was made last, so it is on top of a.
    EXPECT_EQ(msgs(),
              (std::vector<SeenMsg>{
                  {"b", WM_DESTROY}, {"a1", WM_DESTROY}, {"a", WM_DESTROY}, {"root", WM_DESTROY}}));
    EXPECT_EQ(alive_during_root_destroy, (std::vector<BOOL>{TRUE, FALSE}));
    for (HWND h : {root, a, a1, b})
        EXPECT_FALSE(WinIsWindow(hab, h));
    EXPECT_TRUE(WinIsWindow(hab, owned));
    EXPECT_EQ(WinQueryWindow(owned, QW_OWNER), NULLHANDLE);
}

TEST_F(Lifecycle, AWindowCanDestroyItselfInsideItsOwnMessage) {
    HWND w = make("w");
    HWND child = make("child", w);
    BOOL destroyed = FALSE, still_window = TRUE;
    on("w", WM_USER, [&](HWND self, ULONG, MPARAM, MPARAM) -> std::optional<MRESULT> {
        // The destruction is complete when this call returns, with child and w both through
        // WM_DESTROY, yet the handler itself still runs to its end.
        destroyed = WinDestroyWindow(self);
        still_window = WinIsWindow(hab, self);
        // Calls on the dead handle fail cleanly while its procedure is still running.
        WinSetWindowText(self, "x");
        return MRFROMLONG(42);
    });
    on("w", WM_DESTROY, [&](HWND self, ULONG, MPARAM, MPARAM) -> std::optional<MRESULT> {
        // The nested call reports success but starts nothing new: the log below holds a single
        // WM_DESTROY for w.
        EXPECT_TRUE(WinDestroyWindow(self)) << "a second destroy from WM_DESTROY is harmless";
        return std::nullopt;
    });
    WinPostMsg(w, WM_USER, 0, 0);
    WinPostMsg(w, WM_USER, 0, 0); // dropped: w is gone when its turn comes
    record_only({WM_USER, WM_DESTROY});
    pump();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(still_window);
    EXPECT_EQ(msgs(),
              (std::vector<SeenMsg>{{"w", WM_USER}, {"child", WM_DESTROY}, {"w", WM_DESTROY}}));
    EXPECT_FALSE(WinIsWindow(hab, child));
}

TEST_F(Lifecycle, DesktopAndObjectWindowsCannotBeDestroyed) {
    // The desktop is tried both as the constant HWND_DESKTOP and as the handle that the query
    // returns, and both forms must be refused.
    for (HWND h : {HWND_DESKTOP, HWND_OBJECT, WinQueryDesktopWindow(hab, 0)}) {
        EXPECT_FALSE(WinDestroyWindow(h));
        EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_HWND);
    }
    EXPECT_TRUE(WinIsWindow(hab, HWND_DESKTOP));
}

TEST_F(Lifecycle, StaleHandlesAreNeverReissuedToTheNextWindow) {
    HWND first = make("first");
    WinDestroyWindow(first);
    HWND second = make("second");
    EXPECT_NE(first, second);
    EXPECT_FALSE(WinIsWindow(hab, first));
    WinSetWindowText(second, "mine");
    // If second had been given first's old handle value, this call would succeed and overwrite
    // "mine", which the text read back below would show.
    EXPECT_FALSE(WinSetWindowText(first, "stale"));
    char buf[16];
    WinQueryWindowText(second, sizeof buf, buf);
    EXPECT_STREQ(buf, "mine");
}

TEST_F(Lifecycle, UnknownClassAndBadParentAreRefused) {
    EXPECT_EQ(WinCreateWindow(HWND_DESKTOP, "NoSuchClass", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 0,
                              nullptr, nullptr),
              NULLHANDLE);
    // Each error is read straight after its failing call, before the next call can set another
    // one.
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_CLASS);
    EXPECT_EQ(
        WinCreateWindow(0x8765'4321, "Rec", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, nullptr, nullptr),
        NULLHANDLE);
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_HWND);
    EXPECT_FALSE(WinRegisterClass(hab, "", record_proc, 0, 0));
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_PARAMETER);
}

TEST_F(Lifecycle, ObjectWindowsGetMessagesButNeverShow) {
    // The style asks for visibility and the size is not empty, so only the object window as parent
    // keeps it off the screen.
    HWND obj = make("obj", HWND_OBJECT, WS_VISIBLE, {0, 0, 50, 50});
    ASSERT_TRUE(obj);
    EXPECT_FALSE(WinIsWindowVisible(obj));
    record_only({WM_USER, WM_PAINT});
    WinPostMsg(obj, WM_USER, 0, 0);
    pump();
    EXPECT_EQ(msgs(), (std::vector<SeenMsg>{{"obj", WM_USER}})) << "no WM_PAINT: not on screen";
    // HWND_OBJECT is a constant standing for the object window, so the parent is compared with the
    // handle that the query gives.
    EXPECT_EQ(WinQueryWindow(obj, QW_PARENT), WinQueryObjectWindow(HWND_DESKTOP));
}

} // namespace
