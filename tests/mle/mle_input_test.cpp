// The edit control as a user drives it through the headless host: CUA keys, undo keys, keys
// left to the owner, the mouse, drag auto-scroll, the blinking cursor and focus notifications.
#include "key_script.h"
#include "mle_session.h"

#include "mle/mouse.h"
#include "mle/view.h"

namespace pm::mle::testing {
namespace {

using MleInput = MleSession;

using pm::testing::KeyAction;
using pm::testing::Press;
using pm::testing::Type;
using Action = KeyAction;

// Plays keys and mouse actions to an edit control on the headless host, then compares its text,
// anchor, cursor and scroll position, the messages its owner received, or single pixels. Positions
// count characters, with a line break as one. Time passes by host_.advance(), which makes double
// clicks, drag scrolling and blinking repeatable. pump() must follow input or a time step before
// the result is read.
struct KeyCase {
    const char* name;
    const char* text;
    // The anchor may lie after the cursor: 4 and 1 select the same text as 1 and 4, but backwards.
    LONG anchor, cursor;
    std::vector<Action> actions;
    const char* after;
    LONG anchor_after, cursor_after;
};

constexpr Modifiers kShift = Modifiers::Shift;
constexpr Modifiers kCtrl = Modifiers::Ctrl;
constexpr Modifiers kAlt = Modifiers::Alt;

TEST_F(MleInput, EditingKeys) {
    // In "down keeps the column" the rows start at 0, 7 and 10. The cursor leaves column 4, passes
    // "xy", which has only two characters, and still lands at 10 + 4 = 14, so the wanted column
    // outlives a short row. In "multi-byte typing" seven bytes make three characters, hence cursor
    // 3. In "ctrl+right by word" the stops are the word starts 4 and 9, past both spaces. Undoing
    // a deletion selects the restored text, as 1 to 2 in "alt+backspace undoes".
    const KeyCase cases[] = {
        {"right", "abc", 0, 0, {Press{VK_RIGHT}, Press{VK_RIGHT}}, "abc", 2, 2},
        {"left stops at 0", "abc", 1, 1, {Press{VK_LEFT}, Press{VK_LEFT}}, "abc", 0, 0},
        {"shift extends",
         "abc",
         0,
         0,
         {Press{VK_RIGHT, kShift}, Press{VK_RIGHT, kShift}},
         "abc",
         0,
         2},
        {"a motion ends the selection", "abc", 0, 2, {Press{VK_RIGHT}}, "abc", 3, 3},
        {"end and home", "abc\r\ndef", 1, 1, {Press{VK_END}}, "abc\r\ndef", 3, 3},
        {"home", "abc\r\ndef", 6, 6, {Press{VK_HOME}}, "abc\r\ndef", 4, 4},
        {"ctrl+end", "abc\r\ndef", 1, 1, {Press{VK_END, kCtrl}}, "abc\r\ndef", 7, 7},
        {"ctrl+shift+home",
         "abc\r\ndef",
         6,
         6,
         {Press{VK_HOME, kCtrl | kShift}},
         "abc\r\ndef",
         6,
         0},
        {"down keeps the column",
         "abcdef\r\nxy\r\n123456",
         4,
         4,
         {Press{VK_DOWN}, Press{VK_DOWN}},
         "abcdef\r\nxy\r\n123456",
         14,
         14},
        {"up", "abc\r\ndef", 6, 6, {Press{VK_UP}}, "abc\r\ndef", 2, 2},
        {"ctrl+right by word",
         "one two  three",
         0,
         0,
         {Press{VK_RIGHT, kCtrl}, Press{VK_RIGHT, kCtrl}},
         "one two  three",
         9,
         9},
        {"ctrl+left by word",
         "one two  three",
         9,
         9,
         {Press{VK_LEFT, kCtrl}},
         "one two  three",
         4,
         4},
        {"delete", "abc", 0, 0, {Press{VK_DELETE}}, "bc", 0, 0},
        {"backspace", "abc", 3, 3, {Press{VK_BACKSPACE}}, "ab", 2, 2},
        {"backspace joins lines", "ab\r\ncd", 3, 3, {Press{VK_BACKSPACE}}, "abcd", 2, 2},
        {"delete the selection", "abcdef", 1, 4, {Press{VK_DELETE}}, "aef", 1, 1},
        {"typing replaces the selection", "abcdef", 4, 1, {Type{"XY"}}, "aXYef", 3, 3},
        {"enter", "ab", 1, 1, {Press{VK_NEWLINE}}, "a\r\nb", 2, 2},
        {"tab", "ab", 1, 1, {Press{VK_TAB}}, "a\tb", 2, 2},
        {"multi-byte typing",
         "",
         0,
         0,
         {Type{"h\xC3\xA9\xF0\x9F\x98\x80"}},
         "h\xC3\xA9\xF0\x9F\x98\x80",
         3,
         3},
        {"insert toggles overwrite",
         "abcd",
         0,
         0,
         {Press{VK_INSERT}, Type{"XY"}, Press{VK_INSERT}, Type{"Z"}},
         "XYZcd",
         3,
         3},
        {"overwrite stops at the line end",
         "ab\r\ncd",
         1,
         1,
         {Press{VK_INSERT}, Type{"XYZ"}},
         "aXYZ\r\ncd",
         4,
         4},
        {"ctrl+z undoes a typing run",
         "start",
         5,
         5,
         {Type{" more"}, Type{"z", kCtrl}},
         "start",
         5,
         5},
        {"ctrl+y redoes and selects",
         "",
         0,
         0,
         {Type{"abc"}, Type{"z", kCtrl}, Type{"y", kCtrl}},
         "abc",
         0,
         3},
        {"alt+backspace undoes",
         "abc",
         1,
         1,
         {Press{VK_DELETE}, Press{VK_BACKSPACE, kAlt}},
         "abc",
         1,
         2},
        {"a move starts a new undo step",
         "",
         0,
         0,
         {Type{"ab"}, Press{VK_LEFT}, Press{VK_RIGHT}, Type{"cd"}, Type{"z", kCtrl}},
         "ab",
         2,
         2},
    };
    for (const KeyCase& c : cases) {
        load(c.text);
        select(c.anchor, c.cursor);
        // Empties the undo history after the setup, so an undo key in a case can only take back
        // what that case did.
        send(MLM_RESETUNDO);
        pm::testing::play_keys(host_, c.actions);
        pump();
        EXPECT_EQ(text(), c.after) << c.name;
        EXPECT_EQ(anchor(), c.anchor_after) << c.name;
        EXPECT_EQ(cursor(), c.cursor_after) << c.name;
    }
}

TEST_F(MleInput, PageKeysMoveAPage) {
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "row " + std::to_string(i) + "\r\n";
    load(text);
    // The page is taken from the control's own layout, so the test does not depend on the font or
    // window height.
    const LONG page = visible_rows(state());
    host_.key(VK_PAGEDOWN);
    pump();
    EXPECT_EQ(send(MLM_LINEFROMCHAR, MPFROMLONG(cursor())), page);
    EXPECT_EQ(top_line(), page);
    host_.key(VK_PAGEUP, kShift);
    pump();
    EXPECT_EQ(cursor(), 0);
    // Shift+Page Up moves only the cursor; the anchor stays at the start of the row that Page Down
    // reached.
    EXPECT_EQ(anchor(), send(MLM_CHARFROMLINE, MPFROMLONG(page)));
}

// The clipboard keys reach the owner's accelerators untouched.
TEST_F(MleInput, ClipboardKeysGoToTheOwner) {
    load("abc");
    select(0, 2);
    struct Case {
        int vk;
        Modifiers mods;
    };
    for (const Case c :
         {Case{VK_INSERT, kCtrl}, Case{VK_INSERT, kShift}, Case{VK_DELETE, kShift}}) {
        // Cleared for each key, so that front() is the message this key caused.
        owner_log().clear();
        host_.key(c.vk, c.mods);
        pump();
        ASSERT_FALSE(owner_log().empty()) << c.vk;
        EXPECT_EQ(owner_log().front().msg, static_cast<ULONG>(WM_CHAR));
        EXPECT_EQ(CHARMSG_VKEY(owner_log().front().mp2), c.vk);
    }
    // Two characters were selected, so a Shift+Delete handled by the control itself would have
    // changed the text.
    EXPECT_EQ(text(), "abc");
    EXPECT_EQ(cursor(), 2);
}

class MleIgnoringTab : public MleSession {
protected:
    // The style is passed in the constructor because it must be settled before the session creates
    // the control.
    MleIgnoringTab() : MleSession(MLS_BORDER | MLS_IGNORETAB) {}
};

TEST_F(MleIgnoringTab, TabGoesToTheOwner) {
    load("ab");
    host_.key(VK_TAB);
    pump();
    EXPECT_EQ(text(), "ab");
    ASSERT_FALSE(owner_log().empty());
    EXPECT_EQ(CHARMSG_VKEY(owner_log().front().mp2), VK_TAB);
}

TEST_F(MleInput, ClickDragShiftClickAndDoubleClick) {
    load("hello wide world\r\nsecond line");
    host_.click(point_of(5));
    pump();
    EXPECT_EQ(anchor(), 5);
    EXPECT_EQ(cursor(), 5);
    // A drag sets the anchor where the button went down and the cursor where it came up.
    host_.drag(point_of(2), point_of(8));
    pump();
    EXPECT_EQ(anchor(), 2);
    EXPECT_EQ(cursor(), 8);
    host_.advance(1000); // far apart: no double-click
    host_.click(point_of(3));
    host_.advance(1000);
    // The second line starts at 17, so 20 is its fourth character. Shift keeps the anchor of the
    // click before, at 3.
    host_.click(point_of(20), MouseButton::Left, kShift);
    pump();
    EXPECT_EQ(anchor(), 3);
    EXPECT_EQ(cursor(), 20);
    host_.advance(1000);
    host_.double_click(point_of(12));
    pump();
    // "world" fills 11 to 15, and the cursor goes after its last letter.
    EXPECT_EQ(anchor(), 11);
    EXPECT_EQ(cursor(), 16) << "the word 'world'";
    host_.advance(1000);
    // point_of() gives screen coordinates, so the control's origin is subtracted to get the first
    // row's height within the window before on_screen() adds it again.
    const Point right_of_line = on_screen(kWidth - 40, point_of(0).y - on_screen(0, 0).y);
    host_.click(right_of_line);
    pump();
    EXPECT_EQ(cursor(), 16) << "right of a line's end: its end";
}

TEST_F(MleInput, DraggingBelowTheTextScrollsOnTheClock) {
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    load(text);
    host_.move_mouse(point_of(0));
    host_.press_button();
    // y grows upwards from the control's lower edge, so -20 is below it.
    host_.move_mouse(on_screen(50, -20));
    pump();
    // Read after the pointer has left the text, so scrolling caused by the move itself is not
    // counted among the ten ticks.
    const LONG first = top_line();
    for (int tick = 0; tick < 10; ++tick) {
        host_.advance(kDragScrollMillis);
        pump();
    }
    EXPECT_EQ(top_line(), first + 10) << "a row per tick";
    EXPECT_EQ(anchor(), 0);
    // The selection has to follow the scrolling, although the pointer stands still.
    EXPECT_GT(send(MLM_LINEFROMCHAR, MPFROMLONG(cursor())), first + visible_rows(state()));
    host_.release_button();
    pump();
    const LONG stopped = top_line();
    // Ten more periods pass with the button up; a timer still running would move the top row.
    host_.advance(10 * kDragScrollMillis);
    pump();
    EXPECT_EQ(top_line(), stopped) << "releasing the button stops the scrolling";
}

TEST_F(MleInput, CursorBlinksWhileFocused) {
    load("");
    MleState& s = state();
    const auto cursor_pixel = [&] {
        const auto r = cursor_rect(s);
        // The fallback has its high byte set, so it equals neither black nor white and a missing
        // rectangle fails every check below.
        return r ? pixel(r->xLeft, r->yBottom + 2) : 0xFF000000u;
    };
    pump();
    ASSERT_TRUE(s.focused);
    EXPECT_EQ(cursor_pixel(), 0x000000u);
    // One step of kBlinkMillis is half a period: the cursor is on at first, off after one step and
    // on again after two.
    host_.advance(kBlinkMillis);
    pump();
    EXPECT_EQ(cursor_pixel(), 0xFFFFFFu) << "off for the second half of the period";
    host_.advance(kBlinkMillis);
    pump();
    EXPECT_EQ(cursor_pixel(), 0x000000u);
    // The cursor is in its visible phase here and the clock is not advanced, so only the loss of
    // focus can remove it.
    WinSetFocus(HWND_DESKTOP, owner_);
    pump();
    EXPECT_EQ(cursor_pixel(), 0xFFFFFFu) << "no cursor without the focus";
}

TEST_F(MleInput, MovingTheCursorErasesItWhereItWas) {
    load("word word");
    pump();
    // The rectangle is kept from before the move, because the last check looks at the old place
    // and not at the new one.
    const auto r = cursor_rect(state());
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(pixel(r->xLeft, r->yBottom + 2), 0x000000u);
    host_.key(VK_END);
    pump();
    EXPECT_EQ(pixel(r->xLeft, r->yBottom + 2), 0xFFFFFFu);
}

TEST_F(MleInput, FocusNotifications) {
    // The control has the focus at first, so giving it to the owner and back yields one
    // notification of each kind, in that order.
    WinSetFocus(HWND_DESKTOP, owner_);
    WinSetFocus(HWND_DESKTOP, mle_);
    pump();
    EXPECT_EQ(notifications(), (std::vector<USHORT>{MLN_KILLFOCUS, MLN_SETFOCUS}));
    const OwnerMessage& m = owner_log().back();
    // A notification carries the control's id in the low half of mp1 and its window handle in mp2.
    EXPECT_EQ(SHORT1FROMMP(m.mp1), static_cast<SHORT>(kId));
    EXPECT_EQ(HWNDFROMMP(m.mp2), mle_);
}

TEST_F(MleInput, TypingKeepsTheCursorInView) {
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "line\r\n";
    load(text);
    host_.key(VK_END, kCtrl);
    pump();
    EXPECT_GT(top_line(), 80);
    // A row has a screen index only while it is displayed, so this shows that the cursor's row is
    // in view.
    EXPECT_TRUE(screen_index(state(), state().layout.row_of(cursor())).has_value());
    load(std::string(2000, 'w'));
    host_.key(VK_END);
    // Typing at the far end makes the line longer still, so the view must follow the typed
    // character as well as the End key.
    host_.type("!");
    pump();
    EXPECT_GT(state().x_offset, 0) << "scrolled right to the end of a long line";
    const auto r = cursor_rect(state());
    ASSERT_TRUE(r.has_value());
    // The whole width of the cursor must fit inside the text area, not just its left edge.
    EXPECT_LT(r->xRight, text_area(state()).xRight);
}

} // namespace
} // namespace pm::mle::testing
