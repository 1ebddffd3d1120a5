// An owner may destroy a control while the control tells it something: every control returns
// through its own procedure without touching its freed state (run under the sanitizers too).
#include "control_session.h"

#include "pm/pmbutton.h"
#include "pm/pmentry.h"
#include "pm/pmlistbox.h"
#include "pm/pmspin.h"

#include <cctype>
#include <functional>

namespace pm::testing {
namespace {

// Checks that a control survives its owner destroying it in the middle of a notification. Each
// table row names a control class, the notification code to react to and an action that provokes
// it. The test builds an owner and the control, stores the code in this variable and runs the
// action; the owner's procedure compares incoming codes with the variable and destroys the sender
// on a match. Zero is the resting value, restored once the action has been pumped through.
USHORT g_fatal_code = 0;

// Destroys the control that sends it `g_fatal_code`.
MRESULT EXPENTRY destroying_owner(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The upper half of mp1 holds the notification code and mp2 the control's window handle. The
    // call returns into the control's own code, whose window is gone by then.
    if (msg == WM_CONTROL && static_cast<USHORT>(SHORT2FROMMP(mp1)) == g_fatal_code)
        WinDestroyWindow(HWNDFROMMP(mp2));
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

struct FatalCase {
    const char* name;
    PCSZ cls;
    ULONG style;
    USHORT code;
    std::function<void(HeadlessHost&, HWND, Point)> act; // given the control and its middle
};

class DestroyOnNotify : public ControlSession, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(DestroyOnNotify, ControlGoesQuietly) {
    const FatalCase& c = GetParam();
    WinRegisterClass(hab_, "DestroyingOwner", destroying_owner, 0, 0);
    const HWND owner = WinCreateWindow(HWND_DESKTOP, "DestroyingOwner", "", WS_VISIBLE, 0, 0, 300,
                                       200, NULLHANDLE, HWND_TOP, 2, nullptr, nullptr);
    const HWND control = WinCreateWindow(owner, c.cls, "", WS_VISIBLE | c.style, 10, 10, 150, 80,
                                         owner, HWND_TOP, 9, nullptr, nullptr);
    ASSERT_NE(control, NULLHANDLE);
    // This compares pointers, not text, so a row has to name its class by the WC_ constant.
    if (c.cls == WC_LISTBOX) {
        WinSendMsg(control, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("one"));
        WinSendMsg(control, LM_INSERTITEM, MPFROMSHORT(LIT_END), MPFROMP("two"));
    }
    // The range 0 to 9 gives the Up key and the up arrow room to change the value.
    if (c.cls == WC_SPINBUTTON)
        WinSendMsg(control, SPBM_SETLIMITS, MPFROMLONG(9), MPFROMLONG(0));
    pump();
    // Set only after the setup has been pumped, so that a notification sent while the control is
    // being made cannot destroy it early.
    g_fatal_code = c.code;
    c.act(host_, control, middle(control));
    pump();
    g_fatal_code = 0;
    EXPECT_FALSE(WinIsWindow(hab_, control));
    WinDestroyWindow(owner);
}

void click(HeadlessHost& host, HWND, Point at) {
    host.click(at);
}
// Keys go to the focus window, so the focus has to come first. A vk of 0 stands for a plain
// character given by its text alone.
void focus_and_key(int vk, const char* text, HeadlessHost& host, HWND control) {
    WinSetFocus(HWND_DESKTOP, control);
    host.key(vk, Modifiers::None, text);
}

const FatalCase kCases[] = {
    {"check box clicked", WC_BUTTON, BS_AUTOCHECKBOX, BN_CLICKED, click},
    {"check box by Space", WC_BUTTON, BS_AUTOCHECKBOX, BN_CLICKED,
     [](HeadlessHost& h, HWND c, Point) { focus_and_key(VK_SPACE, " ", h, c); }},
    {"entry field typed into", WC_ENTRYFIELD, ES_MARGIN, EN_CHANGE,
     [](HeadlessHost& h, HWND c, Point) { focus_and_key(0, "x", h, c); }},
    {"entry field focused", WC_ENTRYFIELD, ES_MARGIN, EN_SETFOCUS, click},
    {"entry field pasted into", WC_ENTRYFIELD, ES_MARGIN, EN_CHANGE,
     [](HeadlessHost& h, HWND c, Point) {
         h.set_desktop_clipboard("pasted");
         pump_until_idle();
         WinSendMsg(c, EM_PASTE, nullptr, nullptr);
     }},
    {"list box clicked", WC_LISTBOX, 0, LN_SELECT,
     [](HeadlessHost& h, HWND c, Point) {
         RECTL r{};
         WinQueryWindowRect(c, &r);
         // Eight pixels below the top edge lies in the first item, as y grows upwards; the click
         // itself needs desktop coordinates.
         POINTL p{20, r.yTop - 8};
         WinMapWindowPoints(c, HWND_DESKTOP, &p, 1);
         h.click({int(p.x), int(p.y)});
     }},
    {"list box by key", WC_LISTBOX, 0, LN_SELECT,
     [](HeadlessHost& h, HWND c, Point) { focus_and_key(VK_DOWN, "", h, c); }},
    {"spin button by key, on its change", WC_SPINBUTTON, SPBS_MASTER, SPBN_CHANGE,
     [](HeadlessHost& h, HWND c, Point) { focus_and_key(VK_UP, "", h, c); }},
    {"spin button by arrow", WC_SPINBUTTON, SPBS_MASTER, SPBN_UPARROW,
     [](HeadlessHost& h, HWND c, Point) {
         RECTL r{};
         WinQueryWindowRect(c, &r);
         POINTL p{r.xRight - 3, r.yTop - 3};
         WinMapWindowPoints(c, HWND_DESKTOP, &p, 1);
         h.click({int(p.x), int(p.y)});
     }},
};
INSTANTIATE_TEST_SUITE_P(Controls, DestroyOnNotify, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names: "check box by Space" becomes "check_box_by_Space".
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return n;
                         });

} // namespace
} // namespace pm::testing
