// Every window call refuses a stale, foreign or made-up handle with PM's failure value and
// PMERR_INVALID_HWND, and never crashes.
#include "fixture.h"

using namespace coretest;

namespace {

// Runs a table of window calls against handles that name no live window and expects the same
// refusal from each. A row wraps one call in a function that turns the call's own failure value,
// be it null, zero or FALSE, into true, so that a single loop can check them all. The loop empties
// the error slot before a row and reads it afterwards, so a row should make just one API call. The
// last test removes the window system altogether and expects a different error.
struct Call {
    const char* name;
    // Calls the API with the handle; true when it returned the failure value.
    std::function<bool(HWND)> fails;
};

// The other arguments of a row should be valid, so that the handle is the only thing to refuse. A
// return value can be ambiguous, as WinSendMsg may also yield null for a delivered message; the
// error code checked by the loop settles it.
const Call kCalls[] = {
    {"WinSendMsg", [](HWND h) { return WinSendMsg(h, WM_USER, 0, 0) == nullptr; }},
    {"WinPostMsg", [](HWND h) { return !WinPostMsg(h, WM_USER, 0, 0); }},
    {"WinDestroyWindow", [](HWND h) { return !WinDestroyWindow(h); }},
    {"WinQueryWindow", [](HWND h) { return WinQueryWindow(h, QW_PARENT) == NULLHANDLE; }},
    {"WinSetWindowPos",
     [](HWND h) { return !WinSetWindowPos(h, HWND_TOP, 0, 0, 5, 5, SWP_SIZE | SWP_ZORDER); }},
    {"WinQueryWindowPos",
     [](HWND h) {
         // Left uninitialised because only the return value is looked at.
         SWP swp;
         return !WinQueryWindowPos(h, &swp);
     }},
    {"WinQueryWindowRect",
     [](HWND h) {
         RECTL r;
         return !WinQueryWindowRect(h, &r);
     }},
    {"WinSetWindowULong", [](HWND h) { return !WinSetWindowULong(h, QWL_USER, 1); }},
    {"WinQueryWindowPtr", [](HWND h) { return WinQueryWindowPtr(h, QWL_USER) == nullptr; }},
    {"WinSubclassWindow", [](HWND h) { return WinSubclassWindow(h, WinDefWindowProc) == nullptr; }},
    {"WinSetWindowText", [](HWND h) { return !WinSetWindowText(h, "x"); }},
    {"WinQueryWindowText",
     [](HWND h) {
         char buf[4];
         // Zero is also the length of an empty text, so here too the error code tells failure
         // apart.
         return WinQueryWindowText(h, sizeof buf, buf) == 0;
     }},
    {"WinShowWindow", [](HWND h) { return !WinShowWindow(h, TRUE); }},
    {"WinEnableWindow", [](HWND h) { return !WinEnableWindow(h, FALSE); }},
    {"WinSetFocus", [](HWND h) { return !WinSetFocus(HWND_DESKTOP, h); }},
    {"WinSetActiveWindow", [](HWND h) { return !WinSetActiveWindow(HWND_DESKTOP, h); }},
    {"WinSetCapture", [](HWND h) { return !WinSetCapture(HWND_DESKTOP, h); }},
    {"WinStartTimer", [](HWND h) { return WinStartTimer(0, h, 1, 10) == 0; }},
    {"WinInvalidateRect", [](HWND h) { return !WinInvalidateRect(h, nullptr, FALSE); }},
    {"WinSetPresParam",
     [](HWND h) {
         ULONG v = 1;
         return !WinSetPresParam(h, PP_FOREGROUNDCOLOR, sizeof v, &v);
     }},
    {"WinQueryPresParam",
     [](HWND h) {
         ULONG v;
         return WinQueryPresParam(h, PP_FOREGROUNDCOLOR, 0, nullptr, sizeof v, &v, 0) == 0;
     }},
    {"WinDefWindowProc", [](HWND h) { return WinDefWindowProc(h, WM_CLOSE, 0, 0) == nullptr; }},
    {"WinCreateWindow as parent",
     [](HWND h) {
         // The fixture registers "Rec", so the class is known and the parent is what fails.
         return WinCreateWindow(h, "Rec", "", 0, 0, 0, 1, 1, 0, HWND_TOP, 0, nullptr, nullptr) ==
                NULLHANDLE;
     }},
    {"WinMapWindowPoints",
     [](HWND h) {
         POINTL p{};
         return !WinMapWindowPoints(h, HWND_DESKTOP, &p, 1);
     }},
    {"WinWindowFromID", [](HWND h) { return WinWindowFromID(h, 1) == NULLHANDLE; }},
    {"WinIsChild", [](HWND h) { return !WinIsChild(h, HWND_DESKTOP); }},
};

class BadHandles : public CoreTest {};

TEST_F(BadHandles, EveryCallRefusesThemCleanly) {
    // Stays alive through the whole table, to show at the end that no refused call hit another
    // window.
    HWND alive = make("alive");
    HWND stale = make("stale");
    // Destroyed before the table runs, while the variable keeps the old handle value.
    WinDestroyWindow(stale);
    const HWND kinds[] = {
        stale,       // destroyed
        hmq,         // a handle of another kind
        hab,         // likewise
        0x8000'FFFF, // the right kind, a slot never used
        0x0BAD'F00D, // nothing at all
    };
    for (const Call& call : kCalls) {
        for (HWND h : kinds) {
            // Reading the error also resets it. Without this, PMERR_INVALID_HWND left by the
            // previous row could pass for this row's error.
            WinGetLastError(hab);
            EXPECT_TRUE(call.fails(h)) << call.name << " with " << std::hex << h;
            EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_HWND)
                << call.name << " " << std::hex << h;
        }
    }
    EXPECT_TRUE(WinIsWindow(hab, alive)) << "nothing else was harmed";
    for (HWND h : kinds)
        EXPECT_FALSE(WinIsWindow(hab, h));
}

TEST_F(BadHandles, CallsWithoutASystemFailQuietly) {
    // The fixture's destructor resets the pointer again, which does nothing once it is null.
    system.reset();
    EXPECT_EQ(WinSendMsg(0x8001'0003, WM_USER, 0, 0), nullptr);
    EXPECT_FALSE(WinPostMsg(0x8001'0003, WM_USER, 0, 0));
    // Takes 0 because the anchor block belonged to the system that is gone.
    EXPECT_EQ(WinGetLastError(0), PMERR_NOT_IN_A_PM_SESSION);
}

} // namespace
