// WinStoreWindowPos / WinRestoreWindowPos through a running window system: size, position and
// state come back, the frame is shown, and a bad or missing record restores nothing.
#include "core/pump.h"
#include "pm/pmerr.h"
#include "pm/pmshl.h"

#include "profile_session.h"

namespace {

// A profile session with a class for plain top-level windows.
struct Session : pm::test::ProfileSession {
    // The base class and the members are built before this body runs, so hab is valid and the
    // message queue exists when the class is registered.
    explicit Session(const std::string& path) : ProfileSession(path) {
        WinRegisterClass(hab, "Placed", WinDefWindowProc, 0, 0);
    }

    // A hidden top-level window, as a frame is before its placement is restored.
    HWND window(LONG x = 0, LONG y = 0, LONG cx = 100, LONG cy = 100) {
        // The style of 0 leaves out WS_VISIBLE, so the window stays hidden until something shows
        // it.
        return WinCreateWindow(HWND_DESKTOP, "Placed", "", 0, x, y, cx, cy, NULLHANDLE, HWND_TOP, 1,
                               nullptr, nullptr);
    }

    HMQ hmq = WinCreateMsgQueue(hab, 0);
};

// Holds position, size and state together so that one comparison covers them all.
struct Placement {
    LONG x, y, cx, cy;
    ULONG state; // SWP_MINIMIZE, SWP_MAXIMIZE or 0
    bool operator==(const Placement&) const = default;
};

// GoogleTest prints a failed comparison with this operator; without it the message would show raw
// bytes.
std::ostream& operator<<(std::ostream& os, const Placement& p) {
    return os << "{" << p.x << "," << p.y << " " << p.cx << "x" << p.cy << " state " << std::hex
              << p.state << "}";
}

Placement placement_of(HWND hwnd) {
    SWP swp{};
    EXPECT_TRUE(WinQueryWindowPos(hwnd, &swp));
    // Only the two state flags are kept. Others that the query may report would make equal
    // placements differ.
    return {swp.x, swp.y, swp.cx, swp.cy, swp.fl & (SWP_MINIMIZE | SWP_MAXIMIZE)};
}

Placement restore_rect_of(HWND hwnd) {
    auto word = [&](LONG index) {
        // The window words are unsigned 16-bit values, so the cast to SHORT brings back the sign:
        // -20 is held as 65516 and becomes -20 again.
        return static_cast<LONG>(static_cast<SHORT>(WinQueryWindowUShort(hwnd, index)));
    };
    return {word(QWS_XRESTORE), word(QWS_YRESTORE), word(QWS_CXRESTORE), word(QWS_CYRESTORE), 0};
}

using WindowPosTest = pm::test::ProfileFileTest;

TEST_F(WindowPosTest, PlacementAndStateComeBackInTheNextRunAndTheFrameIsShown) {
    struct Case {
        const char* name;
        ULONG state;
    };
    const Case cases[] = {{"normal", 0}, {"maximized", SWP_MAXIMIZE}, {"minimized", SWP_MINIMIZE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Placement stored{};
        {
            // The inner block ends this session before the next one starts, so what is restored
            // there can only have come from the file at `path`.
            Session run(path);
            const HWND frame = run.window(-20, 30, 640, 480);
            ASSERT_TRUE(WinSetWindowPos(frame, NULLHANDLE, -20, 30, 640, 480,
                                        SWP_SIZE | SWP_MOVE | SWP_SHOW));
            if (c.state) {
                // The zeros are not used as a place or size, because neither SWP_MOVE nor SWP_SIZE
                // is given.
                ASSERT_TRUE(WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, c.state));
            }
            // For a maximized or minimized frame this is the rectangle of that state, not the
            // normal one, which is checked separately through the restore words.
            stored = placement_of(frame);
            ASSERT_TRUE(WinStoreWindowPos("TOVRAK", "WINDOWPOS", frame));
        }
        Session next(path);
        // The new frame starts at 0, 0 with size 100 by 100 and hidden, so matching values and
        // visibility must come from the restore.
        const HWND frame = next.window();
        ASSERT_FALSE(WinIsWindowVisible(frame));
        ASSERT_TRUE(WinRestoreWindowPos("TOVRAK", "WINDOWPOS", frame));
        // Lets waiting messages be handled before the placement and the active window are checked.
        pm::pump_until_idle();
        EXPECT_EQ(placement_of(frame), stored);
        EXPECT_TRUE(WinIsWindowVisible(frame));
        EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), frame);
        if (c.state) {
            EXPECT_EQ(restore_rect_of(frame), (Placement{-20, 30, 640, 480, 0}))
                << "restores to the normal rectangle";
            // Restoring shows that the normal rectangle is really used, not just kept in the
            // window words.
            ASSERT_TRUE(WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_RESTORE));
            EXPECT_EQ(placement_of(frame), (Placement{-20, 30, 640, 480, 0}));
        }
    }
}

TEST_F(WindowPosTest, RestoringOntoAMaximizedFrameLeavesItNormalAtTheStoredPlace) {
    Session run(path);
    // This window is in the normal state, so its record has to take the second frame out of the
    // maximized state as well as move it.
    const HWND first = run.window(50, 60, 300, 200);
    ASSERT_TRUE(WinStoreWindowPos("TOVRAK", "WINDOWPOS", first));
    const HWND frame = run.window(0, 0, 100, 100);
    ASSERT_TRUE(WinSetWindowPos(frame, NULLHANDLE, 0, 0, 0, 0, SWP_MAXIMIZE));
    ASSERT_TRUE(WinRestoreWindowPos("TOVRAK", "WINDOWPOS", frame));
    EXPECT_EQ(placement_of(frame), (Placement{50, 60, 300, 200, 0}));
}

TEST_F(WindowPosTest, AMissingOrBadRecordRestoresNothing) {
    struct Case {
        const char* name;
        const char* record; // nullptr: nothing stored
        ERRORID error;
    };
    const Case cases[] = {
        {"nothing stored", nullptr, PMERR_NOT_FOUND},
        {"not a record", "8.Helv", PMERR_INI_READ_FAILED},
        {"another version", "pm-windowpos 9 normal 10 10 640 480", PMERR_INI_READ_FAILED},
        {"zero size", "pm-windowpos 1 normal 10 10 0 480", PMERR_INI_READ_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session run(path);
        // A null record deletes the key, which succeeds even when there is none. The cases share
        // one file, and each replaces the record left by the one before.
        ASSERT_TRUE(PrfWriteProfileString(HINI_USERPROFILE, "TOVRAK", "WINDOWPOS", c.record));
        const HWND frame = run.window(1, 2, 30, 40);
        EXPECT_FALSE(WinRestoreWindowPos("TOVRAK", "WINDOWPOS", frame));
        // A missing record and an unreadable one give different errors, so a caller can tell a
        // first run from a damaged profile.
        EXPECT_EQ(WinGetLastError(run.hab), c.error);
        // The frame must keep its place and stay hidden, with nothing applied from the part of a
        // record that did read.
        EXPECT_EQ(placement_of(frame), (Placement{1, 2, 30, 40, 0}));
        EXPECT_FALSE(WinIsWindowVisible(frame));
    }
}

TEST_F(WindowPosTest, BadWindowsAndNamesFail) {
    Session run(path);
    const HWND frame = run.window();
    // A handle that was valid once and is destroyed before use, unlike the null handle in the next
    // case.
    const HWND stale = run.window();
    ASSERT_TRUE(WinDestroyWindow(stale));
    struct Case {
        const char* name;
        const char* app;
        const char* key;
        HWND hwnd;
        ERRORID error;
    };
    const Case cases[] = {
        {"stale window", "TOVRAK", "WINDOWPOS", stale, PMERR_INVALID_HWND},
        {"no window", "TOVRAK", "WINDOWPOS", NULLHANDLE, PMERR_INVALID_HWND},
        {"no app", nullptr, "WINDOWPOS", frame, PMERR_INVALID_APP_NAME},
        {"empty key", "TOVRAK", "", frame, PMERR_INVALID_KEY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(WinStoreWindowPos(c.app, c.key, c.hwnd));
        // The error is read after each call, so the store and the restore are each held to it.
        EXPECT_EQ(WinGetLastError(run.hab), c.error);
        EXPECT_FALSE(WinRestoreWindowPos(c.app, c.key, c.hwnd));
        EXPECT_EQ(WinGetLastError(run.hab), c.error);
    }
    ULONG size = 0;
    // The stale window was stored under valid names, so this also shows that the window is checked
    // before the profile is written.
    EXPECT_FALSE(PrfQueryProfileSize(HINI_USERPROFILE, "TOVRAK", "WINDOWPOS", &size))
        << "nothing was stored";
}

} // namespace
