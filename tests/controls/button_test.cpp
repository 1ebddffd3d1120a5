// Buttons: what each variant tells its owner for pointer, Space and BM_CLICK; radio groups;
// BM_SETCHECK, BM_SETDEFAULT; and the looks where a fault would show.
#include "control_session.h"

#include "pm/pmbutton.h"
#include "pm/pmgpi.h"

namespace pm::testing {
namespace {

constexpr USHORT kId = 11;

class ButtonTest : public ControlSession {
protected:
    // The size is fixed at 80 by 24. The release point in ButtonClicks and the pixel positions and
    // counts in Looks depend on it.
    HWND button(ULONG style, PCSZ text = "~OK", LONG x = 10, LONG y = 10, ULONG id = kId) {
        return make(WC_BUTTON, text, style, x, y, 80, 24, id);
    }
    USHORT check(HWND b) {
        return USHORT(SHORT1FROMMR(WinSendMsg(b, BM_QUERYCHECK, nullptr, nullptr)));
    }
    // A key goes to the window with the focus, so the focus is set and its messages are handled
    // before the key is sent.
    void space(HWND b) {
        WinSetFocus(HWND_DESKTOP, b);
        pump();
        host_.key(VK_SPACE, Modifiers::None, " ");
        pump();
    }
};

enum class Act { Click, Space, BmClick, PressOutRelease };

// `expected` lists the notifications in order and is empty when the owner must hear nothing;
// `check_after` is the check state left behind, 0 for push buttons.
struct ClickCase {
    const char* name;
    ULONG style;
    Act act;
    std::vector<Told> expected;
    USHORT check_after;
};

class ButtonClicks : public ButtonTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClicks, TellTheOwner) {
    const ClickCase& c = GetParam();
    const HWND b = button(c.style);
    // Reads past anything the owner was told while the button was made, so that the later call
    // returns only what the act caused.
    told();
    switch (c.act) {
    case Act::Click: host_.click(middle(b)); break;
    case Act::Space: space(b); break;
    case Act::BmClick: WinSendMsg(b, BM_CLICK, nullptr, nullptr); break;
    case Act::PressOutRelease:
        // The press lands in the button and the release at (200, 100) from its corner, outside its
        // 80 by 24. Moving out before letting go must cancel the click: no notification and no
        // change of the check.
        host_.move_mouse(middle(b));
        host_.press_button();
        host_.move_mouse(on_screen(b, 200, 100));
        host_.release_button();
        break;
    }
    pump();
    EXPECT_EQ(told(), c.expected);
    EXPECT_EQ(check(b), c.check_after);
}

const Told kCommand{WM_COMMAND, kId, CMDSRC_PUSHBUTTON};
const Told kHelp{WM_HELP, kId, CMDSRC_PUSHBUTTON};
const Told kClicked{WM_CONTROL, kId, BN_CLICKED};

// Push buttons send WM_COMMAND, or WM_HELP with BS_HELP, and keep check state 0. Check boxes and
// radio buttons send WM_CONTROL with BN_CLICKED whether or not they are automatic; only the
// BS_AUTO styles also set their own check. So BS_AUTOCHECKBOX ends at 1 after a click where
// BS_CHECKBOX stays at 0.
const ClickCase kClickCases[] = {
    {"push_click", BS_PUSHBUTTON, Act::Click, {kCommand}, 0},
    {"push_space", BS_PUSHBUTTON, Act::Space, {kCommand}, 0},
    {"push_bm_click", BS_PUSHBUTTON, Act::BmClick, {kCommand}, 0},
    {"push_released_outside", BS_PUSHBUTTON, Act::PressOutRelease, {}, 0},
    {"default_push_click", BS_PUSHBUTTON | BS_DEFAULT, Act::Click, {kCommand}, 0},
    {"help_click", BS_PUSHBUTTON | BS_HELP, Act::Click, {kHelp}, 0},
    {"help_space", BS_PUSHBUTTON | BS_HELP, Act::Space, {kHelp}, 0},
    {"autocheck_click", BS_AUTOCHECKBOX, Act::Click, {kClicked}, 1},
    {"autocheck_space", BS_AUTOCHECKBOX, Act::Space, {kClicked}, 1},
    {"autocheck_released_outside", BS_AUTOCHECKBOX, Act::PressOutRelease, {}, 0},
    {"checkbox_leaves_check_to_owner", BS_CHECKBOX, Act::Click, {kClicked}, 0},
    {"autoradio_click", BS_AUTORADIOBUTTON, Act::Click, {kClicked}, 1},
    {"radio_leaves_check_to_owner", BS_RADIOBUTTON, Act::BmClick, {kClicked}, 0},
};
// The case name becomes part of the test's name, where googletest accepts only letters, digits and
// underscores, and it must be unique in the list.
INSTANTIATE_TEST_SUITE_P(Variants, ButtonClicks, ::testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, PointerCommandSaysThePointerCausedIt) {
    const HWND b = button(BS_PUSHBUTTON);
    host_.click(middle(b));
    pump();
    WinSendMsg(b, BM_CLICK, nullptr, nullptr);
    pump();
    // The full messages are needed here, because told() keeps only the low half of mp2 for
    // WM_COMMAND and the pointer flag is in the high half. The click gives TRUE, BM_CLICK gives
    // FALSE.
    const auto commands = received(WM_COMMAND);
    ASSERT_EQ(commands.size(), 2U);
    EXPECT_EQ(SHORT2FROMMP(commands[0].mp2), TRUE);
    EXPECT_EQ(SHORT2FROMMP(commands[1].mp2), FALSE);
}

TEST_F(ButtonTest, AutoCheckBoxTogglesAndSetCheckReturnsTheOldState) {
    const HWND b = button(BS_AUTOCHECKBOX, "~Global");
    host_.click(middle(b));
    // The second click takes the check from 1 back to 0. The first BM_SETCHECK below therefore
    // returns 0 and the second returns the 1 just set.
    host_.click(middle(b));
    pump();
    EXPECT_EQ(check(b), 0);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(b, BM_SETCHECK, MPFROMSHORT(1), nullptr)), 0);
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(b, BM_SETCHECK, MPFROMSHORT(0), nullptr)), 1);
    EXPECT_EQ(told(),
              (std::vector<Told>{{WM_CONTROL, kId, BN_CLICKED}, {WM_CONTROL, kId, BN_CLICKED}}))
        << "BM_SETCHECK tells nobody";
}

TEST_F(ButtonTest, AutoRadioChecksItselfAloneInItsGroup) {
    // WS_GROUP starts a group that runs until the next control with that style: A, B and C form
    // one, D starts another. This relies on the order of creation, since make() puts each new
    // control behind its siblings.
    const HWND a = button(BS_AUTORADIOBUTTON | WS_GROUP, "A", 10, 150, 1);
    const HWND b = button(BS_AUTORADIOBUTTON, "B", 10, 120, 2);
    const HWND c = button(BS_AUTORADIOBUTTON, "C", 10, 90, 3);
    const HWND other = button(BS_AUTORADIOBUTTON | WS_GROUP, "D", 10, 60, 4);
    // A and D are both checked beforehand, so that the click on C has one check to clear in its
    // own group and one to leave alone in the other.
    WinSendMsg(a, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    WinSendMsg(other, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    host_.click(middle(c));
    pump();
    EXPECT_EQ(check(a), 0);
    EXPECT_EQ(check(b), 0);
    EXPECT_EQ(check(c), 1);
    EXPECT_EQ(check(other), 1) << "another group keeps its check";
    // The index counts from 0 within the group, whichever member is asked: A answers 2 for C, and
    // D answers 0 for itself.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(a, BM_QUERYCHECKINDEX, nullptr, nullptr)), 2);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(other, BM_QUERYCHECKINDEX, nullptr, nullptr)), 0);
}

TEST_F(ButtonTest, DialogCodesFollowTheVariantAndTheDefaultStyle) {
    const HWND push = button(BS_PUSHBUTTON);
    const HWND check_box = button(BS_AUTOCHECKBOX, "x", 10, 50, 2);
    const auto code = [](HWND h) {
        return ULONG(LONGFROMMR(WinSendMsg(h, WM_QUERYDLGCODE, nullptr, nullptr)));
    };
    EXPECT_EQ(code(push), DLGC_BUTTON | DLGC_PUSHBUTTON);
    EXPECT_EQ(code(check_box), DLGC_BUTTON | DLGC_CHECKBOX);
    // BM_SETDEFAULT changes the style bit itself, and the dialog code follows it: DLGC_DEFAULT
    // takes the place of DLGC_PUSHBUTTON, and comes off again with FALSE.
    WinSendMsg(push, BM_SETDEFAULT, MPFROMLONG(TRUE), nullptr);
    EXPECT_EQ(code(push), DLGC_BUTTON | DLGC_DEFAULT);
    EXPECT_TRUE(WinQueryWindowULong(push, QWL_STYLE) & BS_DEFAULT);
    WinSendMsg(push, BM_SETDEFAULT, MPFROMLONG(FALSE), nullptr);
    EXPECT_EQ(code(push), DLGC_BUTTON | DLGC_PUSHBUTTON);
    // The tilde in "~OK" marks the O. A lower-case "o" matches it, while "k" is in the text but
    // not marked.
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(push, WM_MATCHMNEMONIC, MPFROMSHORT('o'), nullptr)));
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(push, WM_MATCHMNEMONIC, MPFROMSHORT('k'), nullptr)));
}

TEST_F(ButtonTest, FocusRectangleFollowsTheFocus) {
    const HWND a = button(BS_AUTOCHECKBOX, "~Global", 10, 10, 1);
    const HWND b = button(BS_AUTOCHECKBOX, "~Global", 10, 50, 2);
    const HWND push = button(BS_PUSHBUTTON, "~OK", 10, 90, 3);
    WinSetFocus(HWND_DESKTOP, a);
    pump();
    // The two check boxes differ only in position and focus, so the black of text and box cancels
    // out and the difference is the focus rectangle.
    const int dots = count_pixels(a, 0x000000) - count_pixels(b, 0x000000);
    EXPECT_GT(dots, 20) << "the dotted rectangle round the focused label";
    // The push button has no twin to compare with, so its own count before it gets the focus
    // serves as the base.
    const int push_unfocused = count_pixels(push, 0x000000);
    WinSetFocus(HWND_DESKTOP, push);
    pump();
    EXPECT_EQ(count_pixels(a, 0x000000), count_pixels(b, 0x000000));
    EXPECT_GT(count_pixels(push, 0x000000), push_unfocused + 20);
}

TEST_F(ButtonTest, DisabledButtonTakesNoClick) {
    const HWND b = button(BS_PUSHBUTTON);
    WinEnableWindow(b, FALSE);
    host_.click(middle(b));
    pump();
    EXPECT_TRUE(told().empty());
}

// The looks: a picture to look at, and the pixels where a fault would show.
TEST_F(ButtonTest, Looks) {
    const HWND plain = button(BS_PUSHBUTTON, "~Cancel", 10, 160, 1);
    const HWND dflt = button(BS_PUSHBUTTON | BS_DEFAULT, "~Find", 100, 160, 2);
    const HWND disabled = button(BS_PUSHBUTTON, "~Help", 190, 160, 3);
    WinEnableWindow(disabled, FALSE);
    const HWND unchecked = button(BS_AUTOCHECKBOX, "Case ~sensitive", 10, 120, 4);
    const HWND checked = button(BS_AUTOCHECKBOX, "~Global", 100, 120, 5);
    WinSendMsg(checked, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    const HWND radio_off = button(BS_AUTORADIOBUTTON | WS_GROUP, "~One", 10, 80, 6);
    const HWND radio_on = button(BS_AUTORADIOBUTTON, "~Two", 100, 80, 7);
    WinSendMsg(radio_on, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    // The focus goes to a check box because a focused push button draws extra black pixels, which
    // would disturb the push button counts below.
    WinSetFocus(HWND_DESKTOP, checked);
    pump();
    save_picture("button_looks");

    EXPECT_EQ(pixel(owner_, dflt, 0, 0), 0x000000U) << "the default button's outline";
    EXPECT_EQ(pixel(owner_, dflt, 0, 23), 0x000000U);
    EXPECT_EQ(pixel(owner_, plain, 0, 23), 0xFFFFFFU) << "a plain button's lit edge";
    EXPECT_GT(count_pixels(plain, 0x000000), 60) << "black text and outline";
    // One full row of 80 pixels and one column of 24 share a corner, which leaves 80 + 23 = 103.
    // An exact count also proves that no text pixel of the disabled button is black.
    EXPECT_EQ(count_pixels(disabled, 0x000000), 80 + 23) << "only the outline is black";

    // The box: the mark's pixels are black only when checked.
    const auto box_black = [&](HWND h) {
        int n = 0;
        for (LONG x = 3; x < 12; ++x)
            for (LONG y = 8; y < 17; ++y)
                n += pixel(owner_, h, x, y) == 0x000000U ? 1 : 0;
        return n;
    };
    EXPECT_EQ(box_black(unchecked), 0);
    EXPECT_GT(box_black(checked), 10);
    // (7, 12) is the centre of that area; the radio buttons are probed at the same point.
    EXPECT_EQ(pixel(owner_, unchecked, 7, 12), 0xFFFFFFU) << "the empty box is white";
    EXPECT_EQ(pixel(owner_, radio_on, 7, 12), 0x000000U) << "the radio's dot";
    EXPECT_EQ(pixel(owner_, radio_off, 7, 12), 0xFFFFFFU);
}

} // namespace
} // namespace pm::testing
