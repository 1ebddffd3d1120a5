// The spin button: limits (also upside down), wrap-around, the query modes, typed digits, the
// Up and Down keys, the arrows with auto-repeat, arrays, and what the owner is told.
#include "control_session.h"

#include "controls/spinbutton/spin_model.h"
#include "pm/pmentry.h"
#include "pm/pmspin.h"

namespace pm::testing {
namespace {

using controls::SpinModel;

// The limits go in as upper, then lower, and the upper limit is followed directly by the lower.
// With the five values 1..5, 4 by 3 runs 5, 1, 2; 2 by -7 is one full turn and two steps back, 1
// then 5; 3 by 10 is two full turns and ends where it began.
TEST(SpinModel, StepsWrapRoundAtBothLimits) {
    SpinModel m;
    m.set_limits(5, 1);
    struct Case {
        LONG from;
        long long steps;
        LONG to;
    };
    for (const Case c : {Case{3, 1, 4}, Case{5, 1, 1}, Case{1, -1, 5}, Case{4, 3, 2},
                         Case{2, -7, 5}, Case{3, 10, 3}}) {
        m.set_value(c.from);
        m.spin(c.steps);
        EXPECT_EQ(m.value(), c.to) << c.from << " by " << c.steps;
    }
    // This range holds 4294967296 values, a count that does not fit in 32 bits, so the wrap has to
    // be worked out in a wider type than the value.
    m.set_limits(0x7FFFFFFF, -0x7FFFFFFF - 1);
    m.set_value(0x7FFFFFFF);
    m.spin(1);
    EXPECT_EQ(m.value(), -0x7FFFFFFF - 1) << "the whole LONG range wraps too";
}

// set_limits swaps a reversed pair and then moves the current value inside. set_value returns
// false when it had to clamp, but it still stores the nearer limit: 11 becomes 10.
TEST(SpinModel, UpsideDownLimitsAreTakenTheRightWayRound) {
    SpinModel m;
    m.set_value(0);
    m.set_limits(1, 10); // upper 1, lower 10
    EXPECT_EQ(m.lower(), 1);
    EXPECT_EQ(m.upper(), 10);
    EXPECT_EQ(m.value(), 1) << "brought within the range";
    EXPECT_FALSE(m.set_value(11));
    EXPECT_EQ(m.value(), 10);
    EXPECT_TRUE(m.set_value(7));
}

// parse separates two kinds of bad text. One that is no number gives an empty result, while a
// number outside 1..100 is returned with valid false. Blanks around the digits are accepted, a
// trailing letter is not, and a number too large for LONG stops at 0x7FFFFFFF.
TEST(SpinModel, TypedTexts) {
    SpinModel m;
    m.set_limits(100, 1);
    struct Case {
        const char* text;
        bool number;
        LONG value;
        bool valid;
    };
    for (const Case c :
         {Case{"42", true, 42, true}, Case{" 7 ", true, 7, true}, Case{"0", true, 0, false},
          Case{"250", true, 250, false}, Case{"-3", true, -3, false},
          Case{"99999999999", true, 0x7FFFFFFF, false}, Case{"", false, 0, false},
          Case{"4x", false, 0, false}, Case{"abc", false, 0, false}}) {
        const auto typed = m.parse(c.text);
        ASSERT_EQ(typed.has_value(), c.number) << c.text;
        if (typed) {
            EXPECT_EQ(typed->value, c.value) << c.text;
            EXPECT_EQ(typed->valid, c.valid) << c.text;
        }
    }
}

// The tests share a spin button with limits 1..10 that starts at 5. Its text is read from the
// entry field inside it, because that child holds what the user sees and types.
class SpinButtonTest : public ControlSession {
protected:
    static constexpr USHORT kId = 557;

    // The limits are set before the value, since a value is clamped to the limits in force when it
    // arrives. SPBM_SETLIMITS takes the upper limit first.
    HWND spin(ULONG style = SPBS_MASTER | SPBS_NUMERICONLY | SPBS_JUSTLEFT) {
        const HWND s = make(WC_SPINBUTTON, "", style | WS_TABSTOP, 10, 10, 100, 24, kId);
        WinSendMsg(s, SPBM_SETLIMITS, MPFROMLONG(10), MPFROMLONG(1));
        WinSendMsg(s, SPBM_SETCURRENTVALUE, MPFROMLONG(5), nullptr);
        return s;
    }
    HWND entry(HWND s) { return WinQueryWindow(s, QW_TOP); }
    std::string shown(HWND s) { return window_text(entry(s)); }
    static std::string window_text(HWND h) {
        char buf[64] = {};
        WinQueryWindowText(h, sizeof buf, buf);
        return buf;
    }
    struct Query {
        LONG value;
        BOOL valid;
    };
    // The low short of the second parameter is a text buffer's size, and 0 there asks for a LONG
    // instead. The start value -999 lies outside the limits used here, so a query that writes
    // nothing shows up in the comparison.
    Query query(HWND s, USHORT mode) {
        LONG value = -999;
        const BOOL valid =
            LONGFROMMR(WinSendMsg(s, SPBM_QUERYVALUE, &value, MPFROM2SHORT(0, mode)));
        return {value, valid};
    }
    // Replaces the shown text as a user would. The focus has to settle before the keys are typed,
    // and the selection 0..10 reaches past short texts, so the first character typed overwrites
    // the old content.
    void retype(HWND s, const char* text) {
        WinSetFocus(HWND_DESKTOP, s);
        pump();
        WinSendMsg(entry(s), EM_SETSEL, MPFROM2SHORT(0, 10), nullptr);
        host_.type(text);
        pump();
    }
};

TEST_F(SpinButtonTest, ItsEntryFieldIsItsTopmostChild) {
    const HWND s = spin();
    const HWND e = entry(s);
    char cls[8] = {};
    WinQueryClassName(e, sizeof cls, cls);
    EXPECT_STREQ(cls, WC_ENTRYFIELD);
    EXPECT_EQ(shown(s), "5");
    // The field holds one character, so the selection 0..10 is cut to 0..1. Callers may therefore
    // pass a generous end to select the whole text.
    WinSendMsg(e, EM_SETSEL, MPFROM2SHORT(0, 10), nullptr);
    EXPECT_EQ(ULONGFROMMR(WinSendMsg(e, EM_QUERYSEL, nullptr, nullptr)), MAKEULONG(0, 1));
}

TEST_F(SpinButtonTest, FocusGoesToTheFieldAndTheOwnerHearsSetFocusWithTheSpin) {
    const HWND s = spin();
    // Drops the notices gathered so far, so that the comparison below sees only those the focus
    // change causes.
    told();
    WinSetFocus(HWND_DESKTOP, s);
    pump();
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), entry(s));
    EXPECT_EQ(told(), (std::vector<Told>{{WM_CONTROL, kId, SPBN_SETFOCUS}}));
    const auto controls = received(WM_CONTROL);
    ASSERT_FALSE(controls.empty());
    // The notice carries the spin button's handle, not that of the field which really has the
    // focus.
    EXPECT_EQ(HWNDFROMMP(controls.back().mp2), s);
}

// The order of the queries matters. 42 is outside 1..10, and the first two modes leave it on show;
// ALWAYSUPDATE then overwrites it with the current value 5, after which the typed number could no
// longer be read.
TEST_F(SpinButtonTest, QueryModes) {
    const HWND s = spin();
    retype(s, "42");
    EXPECT_EQ(query(s, SPBQ_DONOTUPDATE).value, 42) << "the typed number as it is";
    EXPECT_FALSE(query(s, SPBQ_DONOTUPDATE).valid);
    EXPECT_EQ(shown(s), "42");
    EXPECT_EQ(query(s, SPBQ_UPDATEIFVALID).value, 5) << "an invalid text leaves the value";
    EXPECT_EQ(shown(s), "42");
    EXPECT_EQ(query(s, SPBQ_ALWAYSUPDATE).value, 5);
    EXPECT_EQ(shown(s), "5") << "ALWAYSUPDATE puts the value back";
    retype(s, "7");
    EXPECT_EQ(query(s, SPBQ_DONOTUPDATE).value, 7);
    EXPECT_TRUE(query(s, SPBQ_DONOTUPDATE).valid);
    EXPECT_EQ(query(s, SPBQ_UPDATEIFVALID).value, 7);
    char text[8] = {};
    // A non-zero size in the low short makes the same message copy the value as text into the
    // buffer.
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(s, SPBM_QUERYVALUE, text, MPFROM2SHORT(sizeof text, 0))));
    EXPECT_STREQ(text, "7");
}

TEST_F(SpinButtonTest, UpsideDownLimitsAndValuesOutsideThem) {
    const HWND s = spin();
    WinSendMsg(s, SPBM_SETLIMITS, MPFROMLONG(3), MPFROMLONG(8)); // upper 3, lower 8
    LONG upper = 0, lower = 0;
    // The limits come back in the right order although they were set reversed, and the value 5
    // stays because it lies within 3..8.
    WinSendMsg(s, SPBM_QUERYLIMITS, &upper, &lower);
    EXPECT_EQ(upper, 8);
    EXPECT_EQ(lower, 3);
    EXPECT_EQ(shown(s), "5");
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(s, SPBM_SETCURRENTVALUE, MPFROMLONG(20), nullptr)));
    EXPECT_EQ(shown(s), "8") << "brought to the nearer limit";
}

// The letters and the dot are dropped one by one as they are typed, leaving 12. That is above the
// upper limit of 10 and still shown: typing filters characters but does not enforce the limits.
TEST_F(SpinButtonTest, NumericOnlyTakesDigits) {
    const HWND s = spin();
    retype(s, "a1b2.");
    EXPECT_EQ(shown(s), "12");
    const HWND any = make(WC_SPINBUTTON, "", SPBS_MASTER, 10, 60, 100, 24, kId + 1);
    retype(any, "a1");
    EXPECT_EQ(shown(any), "a1");
}

// From 9 the two presses go to 10 and then wrap to 1. A key press is a complete spin, so each one
// reports the change, the arrow and the end, in that order.
TEST_F(SpinButtonTest, UpAndDownKeysStepWrapAndTellTheOwner) {
    const HWND s = spin();
    WinSendMsg(s, SPBM_SETCURRENTVALUE, MPFROMLONG(9), nullptr);
    WinSetFocus(HWND_DESKTOP, s);
    pump();
    told();
    host_.key(VK_UP);
    host_.key(VK_UP);
    pump();
    EXPECT_EQ(shown(s), "1") << "past the upper limit to the lower";
    const Told change{WM_CONTROL, kId, SPBN_CHANGE};
    const Told up{WM_CONTROL, kId, SPBN_UPARROW};
    const Told end{WM_CONTROL, kId, SPBN_ENDSPIN};
    EXPECT_EQ(told(), (std::vector<Told>{change, up, end, change, up, end}));
    host_.key(VK_DOWN);
    pump();
    EXPECT_EQ(shown(s), "10");
    EXPECT_EQ(told(), (std::vector<Told>{change, {WM_CONTROL, kId, SPBN_DOWNARROW}, end}));
}

// Before a step the typed text is taken as the new value if it is valid: 3 becomes 4. 77 is
// outside 1..10 and is discarded, so the next step goes from 4 to 5.
TEST_F(SpinButtonTest, AStepStartsFromAValidTypedValue) {
    const HWND s = spin();
    retype(s, "3");
    host_.key(VK_UP);
    pump();
    EXPECT_EQ(shown(s), "4");
    retype(s, "77");
    host_.key(VK_UP);
    pump();
    EXPECT_EQ(shown(s), "5") << "an invalid text steps from the current value, 4";
}

// The press itself steps once, from 5 to 6. The first repeat comes 400 ms later and the next one
// 50 ms after that; advancing by 399 and then 1 pins the delay to the millisecond.
TEST_F(SpinButtonTest, HeldArrowRepeats) {
    const HWND s = spin();
    RECTL r{};
    WinQueryWindowRect(s, &r);
    const Point up_arrow = on_screen(s, r.xRight - 4, r.yTop - 4);
    host_.move_mouse(up_arrow);
    host_.press_button();
    pump();
    EXPECT_EQ(shown(s), "6");
    host_.advance(399);
    pump();
    EXPECT_EQ(shown(s), "6") << "no repeat before the delay";
    host_.advance(1);
    pump();
    EXPECT_EQ(shown(s), "7");
    host_.advance(50);
    pump();
    EXPECT_EQ(shown(s), "8");
    // Clears the notices of the repeats. After the release only the end of the spin may be
    // reported, even though the clock runs on for 500 ms.
    told();
    host_.release_button();
    host_.advance(500);
    pump();
    EXPECT_EQ(shown(s), "8");
    EXPECT_EQ(told(), (std::vector<Told>{{WM_CONTROL, kId, SPBN_ENDSPIN}}));
    // Window coordinates count up from the bottom, so y = 3 is in the lower arrow.
    host_.click(on_screen(s, r.xRight - 4, 3));
    pump();
    EXPECT_EQ(shown(s), "7") << "the lower arrow steps down";
}

// The Go to line dialog's way: when the spin button gets the focus its owner selects the
// number in the spin's topmost child, so that a typed number replaces it.
MRESULT EXPENTRY selecting_owner(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // The high short of mp1 is the notification code and mp2 the spin button's handle, from which
    // the field is reached as the topmost child.
    if (msg == WM_CONTROL && SHORT2FROMMP(mp1) == SPBN_SETFOCUS)
        WinSendMsg(WinQueryWindow(HWNDFROMMP(mp2), QW_TOP), EM_SETSEL, MPFROM2SHORT(0, 10),
                   nullptr);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// The fixture's owner does not select the text, so this test makes a window of its own class.
// Without the selection the digits would be added to the 17 already there instead of replacing it.
TEST_F(SpinButtonTest, OwnerSelectsTheNumberOnSetFocusAndTypingReplacesIt) {
    WinRegisterClass(hab_, "SelectingOwner", selecting_owner, 0, 0);
    const HWND owner = WinCreateWindow(HWND_DESKTOP, "SelectingOwner", "", WS_VISIBLE, 0, 0, 200,
                                       100, NULLHANDLE, HWND_TOP, 2, nullptr, nullptr);
    const HWND s = WinCreateWindow(owner, WC_SPINBUTTON, "",
                                   WS_VISIBLE | SPBS_MASTER | SPBS_NUMERICONLY | SPBS_JUSTLEFT, 10,
                                   10, 100, 24, owner, HWND_TOP, kId, nullptr, nullptr);
    WinSendMsg(s, SPBM_SETLIMITS, MPFROMLONG(120), MPFROMLONG(1));
    WinSendMsg(s, SPBM_SETCURRENTVALUE, MPFROMLONG(17), nullptr);
    WinSetFocus(HWND_DESKTOP, s);
    pump();
    host_.type("64");
    pump();
    EXPECT_EQ(shown(s), "64");
    EXPECT_EQ(query(s, SPBQ_DONOTUPDATE).value, 64);
}

// With an array the value is an index from 0 and the text is the entry it points to. One step up
// goes from 0 to 1; two steps down from 1 pass 0 and wrap to 2, "Large". A null array with a count
// of 2 is refused.
TEST_F(SpinButtonTest, ArrayOfTexts) {
    const HWND s = spin(SPBS_MASTER | SPBS_READONLY);
    const PCSZ sizes[] = {"Small", "Medium", "Large"};
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(s, SPBM_SETARRAY, MPFROMP(sizes), MPFROMLONG(3))));
    EXPECT_EQ(shown(s), "Small");
    WinSendMsg(s, SPBM_SPINUP, MPFROMLONG(1), nullptr);
    EXPECT_EQ(shown(s), "Medium");
    EXPECT_EQ(query(s, SPBQ_UPDATEIFVALID).value, 1);
    WinSendMsg(s, SPBM_SPINDOWN, MPFROMLONG(2), nullptr);
    EXPECT_EQ(shown(s), "Large");
    retype(s, "x");
    EXPECT_EQ(shown(s), "Large") << "read-only: typing changes nothing";
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(s, SPBM_SETARRAY, nullptr, MPFROMLONG(2))));
}

} // namespace
} // namespace pm::testing
