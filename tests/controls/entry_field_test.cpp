// The entry field as a user drives it: editing keys against expected text and selection,
// the limit, undo, notifications, the clipboard, the pointer, sideways scrolling and its look.
#include "awkward_utf8.h"
#include "control_session.h"
#include "key_script.h"

#include "controls/entryfield/entry_field.h"
#include "pm/pmclip.h"
#include "pm/pmentry.h"

#include <cctype>

namespace pm::testing {
namespace {

constexpr USHORT kId = 551;
constexpr Modifiers kShift = Modifiers::Shift;
constexpr Modifiers kCtrl = Modifiers::Ctrl;
constexpr Modifiers kAlt = Modifiers::Alt;

using Action = KeyAction;

class EntryFieldTest : public ControlSession {
protected:
    // Makes a field and gives it the focus, then lets the loop settle, so that keys played
    // afterwards reach it and the messages of the focus change are already dealt with.
    HWND field(ULONG style = ES_LEFT | ES_AUTOSCROLL | ES_MARGIN, LONG cx = 200) {
        const HWND f = make(WC_ENTRYFIELD, "", style, 10, 10, cx, 24, kId);
        WinSetFocus(HWND_DESKTOP, f);
        pump();
        return f;
    }
    // Gives access to the control's own state, for what the messages do not tell, such as which
    // end of the selection is the anchor.
    controls::EntryFieldState& state(HWND f) {
        return *control_state_as<controls::EntryFieldState>(f);
    }
    // Holds up to 299 bytes and a zero, more than the tests here put into a field.
    std::string text(HWND f) {
        char buf[300] = {};
        WinQueryWindowText(f, sizeof buf, buf);
        return buf;
    }
    // The loop runs after the keys have been played, so a test may check the result as soon as
    // this returns.
    void play(const std::vector<Action>& actions) {
        play_keys(host_, actions);
        pump();
    }
};

struct EditCase {
    const char* name;
    const char* text;
    // Positions count characters, not bytes and not clusters. An "e" with a combining acute is 2,
    // and a flag made of two regional indicators is 2 more, although each indicator takes four
    // bytes.
    std::size_t anchor, cursor; // the selection before
    // Also in characters. With limit 5 and "he" of "hello" selected, typing "xyz" gives "xllo",
    // then "xyllo", and the z is refused. With limit 3 on "hello" the x is refused, backspace
    // leaves "hell", and the y is refused as well because 4 is still over 3.
    USHORT limit;
    // Undo works on runs of typing: " more" goes in one step, but after Left and Right a new run
    // begins, so undoing takes back "cd" and keeps "ab". A second undo brings back what the first
    // removed.
    std::vector<Action> actions;
    // Delete and backspace differ on clusters. Delete takes the whole cluster after the cursor, so
    // "ae" with an acute and "z" becomes "az"; backspace takes one character, here the second of
    // two marks, and leaves the letter with the first.
    const char* after;
    std::size_t anchor_after, cursor_after;
};

class EntryEditing : public EntryFieldTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EntryEditing, KeysGiveTextAndSelection) {
    const EditCase& c = GetParam();
    const HWND f = field();
    // The limit is raised first so that the text goes in whole, and the case's own limit is set
    // only afterwards. That way a case can begin with a text longer than its limit.
    WinSendMsg(f, EM_SETTEXTLIMIT, MPFROMSHORT(32), nullptr);
    WinSetWindowText(f, c.text);
    WinSendMsg(f, EM_SETTEXTLIMIT, MPFROMSHORT(static_cast<SHORT>(c.limit)), nullptr);
    WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(int(c.anchor), int(c.cursor)), nullptr);
    // Drops the history of the setup, so that an undo in the actions can reach only what the
    // actions did.
    state(f).model.clear_history();
    play(c.actions);
    EXPECT_EQ(text(f), c.after);
    EXPECT_EQ(state(f).model.anchor(), c.anchor_after);
    EXPECT_EQ(state(f).model.cursor(), c.cursor_after);
}

// In the last row the mark after the space belongs to the space's cluster, so the next word starts
// at 4, behind the mark, and not at 3. Rows whose actions change nothing still check the
// selection.
const EditCase kEditCases[] = {
    {"typing", "", 0, 0, 32, {Type{"abc"}}, "abc", 3, 3},
    {"typing replaces the selection", "hello", 0, 5, 32, {Type{"x"}}, "x", 1, 1},
    {"backspace", "hello", 3, 3, 32, {Press{VK_BACKSPACE}}, "helo", 2, 2},
    {"backspace at the start", "hello", 0, 0, 32, {Press{VK_BACKSPACE}}, "hello", 0, 0},
    {"delete removes the selection", "hello", 1, 3, 32, {Press{VK_DELETE}}, "hlo", 1, 1},
    {"delete at the end", "hello", 5, 5, 32, {Press{VK_DELETE}}, "hello", 5, 5},
    {"shift+left selects",
     "hello",
     5,
     5,
     32,
     {Press{VK_LEFT, kShift}, Press{VK_LEFT, kShift}},
     "hello",
     5,
     3},
    {"left ends a selection", "hello", 1, 4, 32, {Press{VK_LEFT}}, "hello", 3, 3},
    {"home then shift+end",
     "hello",
     2,
     2,
     32,
     {Press{VK_HOME}, Press{VK_END, kShift}},
     "hello",
     0,
     5},
    {"ctrl+right by words",
     "one two three",
     0,
     0,
     32,
     {Press{VK_RIGHT, kCtrl}, Press{VK_RIGHT, kCtrl}},
     "one two three",
     8,
     8},
    {"ctrl+shift+left selects a word",
     "one two three",
     13,
     13,
     32,
     {Press{VK_LEFT, kCtrl | kShift}},
     "one two three",
     13,
     8},
    {"full field takes nothing", "hello", 5, 5, 5, {Type{"x"}}, "hello", 5, 5},
    {"full field: typing over a selection", "hello", 0, 2, 5, {Type{"xyz"}}, "xyllo", 2, 2},
    {"limit 0 takes nothing", "", 0, 0, 0, {Type{"abc"}}, "", 0, 0},
    {"a text over a lowered limit only shrinks",
     "hello",
     5,
     5,
     3,
     {Type{"x"}, Press{VK_BACKSPACE}, Type{"y"}},
     "hell",
     4,
     4},
    {"overwrite after Insert", "hello", 1, 1, 32, {Press{VK_INSERT}, Type{"XY"}}, "hXYlo", 3, 3},
    {"overwrite at the end appends", "ab", 2, 2, 32, {Press{VK_INSERT}, Type{"c"}}, "abc", 3, 3},
    {"alt+backspace undoes a typing run",
     "start",
     5,
     5,
     32,
     {Type{" more"}, Press{VK_BACKSPACE, kAlt}},
     "start",
     5,
     5},
    {"undo twice redoes",
     "",
     0,
     0,
     32,
     {Type{"abc"}, Type{"z", kCtrl}, Type{"z", kCtrl}},
     "abc",
     3,
     3},
    {"undo of a delete puts the cursor back",
     "hello",
     3,
     3,
     32,
     {Press{VK_BACKSPACE}, Type{"z", kCtrl}},
     "hello",
     3,
     3},
    {"a move ends the typing run",
     "",
     0,
     0,
     32,
     {Type{"ab"}, Press{VK_LEFT}, Press{VK_RIGHT}, Type{"cd"}, Type{"z", kCtrl}},
     "ab",
     2,
     2},
    {"limits count characters",
     "",
     0,
     0,
     2,
     {Type{"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"}},
     "\xC3\xA9\xE2\x82\xAC",
     2,
     2},
    {"a character beyond U+FFFF is one",
     "ab",
     1,
     1,
     32,
     {Type{"\xF0\x9F\x98\x80"}, Press{VK_LEFT, kShift}, Press{VK_DELETE}},
     "ab",
     1,
     1},
    // "e" with a combining acute, then a flag of two regional indicators: two clusters.
    {"right steps over a whole cluster",
     "e\xCC\x81\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7",
     0,
     0,
     32,
     {Press{VK_RIGHT}, Press{VK_RIGHT, kShift}},
     "e\xCC\x81\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7",
     2,
     4},
    {"left steps back over a whole cluster",
     "e\xCC\x81x",
     3,
     3,
     32,
     {Press{VK_LEFT}, Press{VK_LEFT}},
     "e\xCC\x81x",
     0,
     0},
    {"delete takes the cluster after the cursor",
     "ae\xCC\x81z",
     1,
     1,
     32,
     {Press{VK_DELETE}},
     "az",
     1,
     1},
    {"backspace takes one mark of a cluster",
     "e\xCC\x81\xCC\x82z",
     3,
     3,
     32,
     {Press{VK_BACKSPACE}},
     "e\xCC\x81z",
     2,
     2},
    {"ctrl+right by words does not stop inside a cluster",
     "ab \xCC\x81"
     "cd ef",
     0,
     0,
     32,
     {Press{VK_RIGHT, kCtrl}},
     "ab \xCC\x81"
     "cd ef",
     4,
     4},
};
// gtest allows only letters, digits and underscores in these names, so "shift+left selects"
// becomes "shift_left_selects". Names must also be unique: two cases must differ in more than
// their punctuation.
INSTANTIATE_TEST_SUITE_P(Keys, EntryEditing, ::testing::ValuesIn(kEditCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

// Every awkward sequence: repaired, one character per unit, so that a limit of one keeps the
// first unit only.
TEST(LineEdit, AwkwardUtf8IsRepairedAndCountedByUnits) {
    for (const awkward_utf8::Row& row : awkward_utf8::kRows) {
        LineEdit m;
        m.set_text(row.bytes);
        EXPECT_EQ(m.utf8(), row.repaired) << row.name;
        EXPECT_EQ(m.length(), row.units.size()) << row.name;
        // A second, empty edit with room for one unit shows that the sequence is cut between units
        // and not inside one, and that the overflow is reported just when something was left out.
        LineEdit one;
        one.set_limit(1);
        one.insert(row.bytes);
        EXPECT_EQ(one.length(), 1U) << row.name;
        EXPECT_TRUE(one.take_overflow() == (row.units.size() > 1)) << row.name;
    }
}

TEST_F(EntryFieldTest, ReadOnlySelectsButDoesNotChange) {
    const HWND f = field(ES_LEFT | ES_MARGIN | ES_READONLY);
    WinSetWindowText(f, "fixed");
    // One key of each kind: a letter, a selection, a deletion and a cut. Only the selection has an
    // effect.
    play({Type{"x"}, Press{VK_END, kShift}, Press{VK_BACKSPACE}, Press{VK_DELETE, kShift}});
    EXPECT_EQ(text(f), "fixed");
    // The high end of the selection is 5, which shows that Shift+End worked and that the field did
    // not simply ignore all keys.
    EXPECT_EQ(SHORT2FROMMR(WinSendMsg(f, EM_QUERYSEL, nullptr, nullptr)), 5);
}

TEST_F(EntryFieldTest, KeysItDoesNotUseGoToTheOwner) {
    field();
    told();
    play({Press{VK_ENTER}, Press{VK_TAB}, Press{VK_ESC}, Press{VK_UP}, Press{VK_DOWN}});
    std::vector<USHORT> keys;
    // The owner may get both the press and the release of a key; releases are left out so that
    // each key counts once, in the order played.
    for (const Received& r : received(WM_CHAR))
        if (r.hwnd == owner_ && !(CHARMSG_FS(r.mp1) & KC_KEYUP))
            keys.push_back(CHARMSG_VKEY(r.mp2));
    EXPECT_EQ(keys, (std::vector<USHORT>{VK_ENTER, VK_TAB, VK_ESC, VK_UP, VK_DOWN}));
}

TEST_F(EntryFieldTest, Notifications) {
    // Made directly and not through field(), which would set the focus before the test starts to
    // listen.
    const HWND f = make(WC_ENTRYFIELD, "", ES_MARGIN, 10, 10, 200, 24, kId);
    const HWND other = make(WC_ENTRYFIELD, "", ES_MARGIN, 10, 50, 200, 24, kId + 1);
    // Room for three characters, so that the fourth one typed below overflows.
    WinSendMsg(f, EM_SETTEXTLIMIT, MPFROMSHORT(3), nullptr);
    // Forgets whatever was told while the fields were being made.
    told();
    WinSetFocus(HWND_DESKTOP, f);
    pump();
    play({Type{"ab"}, Press{VK_LEFT}, Type{"cd"}});
    WinSetWindowText(f, "xyz");
    // The same text again is no change, and the list below has one EN_CHANGE for the two calls.
    WinSetWindowText(f, "xyz");
    WinSetFocus(HWND_DESKTOP, other);
    pump();
    const Told set{WM_CONTROL, kId, EN_SETFOCUS};
    const Told change{WM_CONTROL, kId, EN_CHANGE};
    const Told overflow{WM_CONTROL, kId, EN_OVERFLOW};
    const Told kill{WM_CONTROL, kId, EN_KILLFOCUS};
    const Told other_set{WM_CONTROL, kId + 1, EN_SETFOCUS};
    // Traced: focus; a, b and c each change the text; d finds it full and overflows; "xyz" changes
    // it once; then this field loses the focus before the other one gets it. The Left key tells
    // the owner nothing.
    EXPECT_EQ(told(),
              (std::vector<Told>{set, change, change, change, overflow, change, kill, other_set}));
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(f, EM_QUERYCHANGED, nullptr, nullptr)));
    // Asking clears the flag, so the same question gives a different answer the second time.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(f, EM_QUERYCHANGED, nullptr, nullptr)));
}

TEST_F(EntryFieldTest, SetSelClampsAndQuerySelAnswersLowHigh) {
    const HWND f = field();
    WinSetWindowText(f, "abc");
    // 128 lies far behind the end and is brought back to 3, the length of the text.
    WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(0, 128), nullptr);
    EXPECT_EQ(ULONGFROMMR(WinSendMsg(f, EM_QUERYSEL, nullptr, nullptr)), MAKEULONG(0, 3));
    // The selection is given backwards, with the cursor before the anchor, but the answer is still
    // low end first. Which end the cursor is on cannot be learned from this message.
    WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(3, 1), nullptr);
    EXPECT_EQ(ULONGFROMMR(WinSendMsg(f, EM_QUERYSEL, nullptr, nullptr)), MAKEULONG(1, 3));
}

// A character past U+FFFF arrives as two WM_CHARs, the UTF-16 surrogates, and is typed once
// both are there; a half that comes alone types nothing.
TEST_F(EntryFieldTest, SurrogatePairsTypeOneCharacter) {
    struct Case {
        const char* name;
        std::vector<USHORT> units; // the characters of the WM_CHARs, in order
        const char* typed;
    };
    // The halves combine as 10000 plus the offset of the first from D800 times 400 plus the offset
    // of the second from DC00, all hex: D83D and DE00 give F400 + 200 + 10000 = 1F600. In the last
    // row the "a" drops the waiting first half, so the DE00 after it is alone and types nothing.
    const Case cases[] = {
        {"the first past U+FFFF", {0xD800, 0xDC00}, "\U00010000"},
        {"an emoji", {0xD83D, 0xDE00}, "\U0001F600"},
        {"past the first 64 K of the planes", {0xD840, 0xDC00}, "\U00020000"},
        {"the last", {0xDBFF, 0xDFFF}, "\U0010FFFF"},
        {"a second first half replaces the first", {0xD83D, 0xD83C, 0xDF89}, "\U0001F389"},
        {"a second half alone", {0xDE00, 'a'}, "a"},
        {"a first half before a plain character", {0xD83D, 'a', 0xDE00}, "a"},
    };
    for (const Case& c : cases) {
        // A new field for each case, so that neither text nor a waiting half is carried into the
        // next.
        const HWND f = field();
        for (const USHORT unit : c.units)
            WinSendMsg(f, WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0), MPFROM2SHORT(unit, 0));
        pump();
        EXPECT_EQ(text(f), c.typed) << c.name;
        WinDestroyWindow(f);
    }
}

TEST_F(EntryFieldTest, WindowTextIsCutToTheLimitAndAtCharacterBoundaries) {
    const HWND f = field();
    WinSetWindowText(f, "0123456789012345678901234567890123456789");
    // The text given has 40 characters.
    EXPECT_EQ(text(f).size(), 32U) << "the default limit is 32";
    WinSendMsg(f, EM_SETTEXTLIMIT, MPFROMSHORT(128), nullptr);
    WinSetWindowText(f, "\xC3\xA9\xC3\xA9\nsecond line");
    EXPECT_EQ(text(f), "\xC3\xA9\xC3\xA9") << "one line only";
    // Room for three bytes and the zero. The second two-byte character would need one byte more,
    // so it is left out whole and the call answers 2.
    char small[4] = {};
    EXPECT_EQ(WinQueryWindowText(f, sizeof small, small), 2);
    EXPECT_STREQ(small, "\xC3\xA9") << "no half character";
    // The length is in bytes, 4 for two characters, unlike the limit, which counts characters.
    EXPECT_EQ(WinQueryWindowTextLength(f), 4);
}

TEST_F(EntryFieldTest, ClipboardKeysAndMessagesReachTheDesktop) {
    const HWND f = field();
    WinSetWindowText(f, "copy this");
    WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(0, 4), nullptr);
    play({Press{VK_INSERT, kCtrl}});
    EXPECT_EQ(host_.desktop_clipboard(), std::optional<std::string>("copy"));
    // The selection is still there after the copy, so this cuts "copy".
    play({Press{VK_DELETE, kShift}});
    EXPECT_EQ(text(f), " this");
    host_.set_desktop_clipboard("pasted\nnot this line");
    // The new desktop text reaches the clipboard through the loop; without this the paste would
    // still bring the text that was cut.
    pump();
    play({Press{VK_END}, Press{VK_INSERT, kShift}});
    EXPECT_EQ(text(f), " thispasted");
    // Selects " this" to be cleared. Clearing does not go through the clipboard, so the EM_PASTE
    // further down still finds "pasted".
    WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(0, 5), nullptr);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(f, EM_CLEAR, nullptr, nullptr)));
    EXPECT_EQ(text(f), "pasted");
    WinSendMsg(f, EM_SETTEXTLIMIT, MPFROMSHORT(8), nullptr);
    WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(6, 6), nullptr);
    EXPECT_TRUE(LONGFROMMR(WinSendMsg(f, EM_PASTE, nullptr, nullptr)));
    // Six characters were there and the limit is 8, so only "pa" fits. The message still answers
    // true for a paste that was cut short.
    EXPECT_EQ(text(f), "pastedpa") << "as much as the limit lets in";
}

TEST_F(EntryFieldTest, UnreadableTextCannotBeCopied) {
    const HWND f = field(ES_MARGIN | ES_UNREADABLE);
    // A known text on the desktop, so that a copy that should not happen would be seen as a
    // change.
    host_.set_desktop_clipboard("before");
    pump();
    WinSetWindowText(f, "secret");
    WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(0, 6), nullptr);
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(f, EM_COPY, nullptr, nullptr)));
    // The cut is refused as a whole: it must not delete the text it could not copy.
    EXPECT_FALSE(LONGFROMMR(WinSendMsg(f, EM_CUT, nullptr, nullptr)));
    EXPECT_EQ(host_.desktop_clipboard(), std::optional<std::string>("before"));
    EXPECT_EQ(text(f), "secret");
}

TEST_F(EntryFieldTest, PointerPlacesSelectsAndExtends) {
    const HWND f = field(ES_LEFT, 300);
    WinSetWindowText(f, "alpha beta gamma");
    const HPS hps = WinGetPS(f);
    auto& s = state(f);
    // Measures where character i begins in the field's current layout, so the test does not depend
    // on the widths of a font. 12 is half the field's height.
    const auto at = [&](std::size_t i) { return on_screen(f, controls::x_of(s, hps, i), 12); };
    host_.click(at(6));
    pump();
    EXPECT_EQ(s.model.cursor(), 6U);
    // With Shift the anchor stays at 6, where the plain click put it, and only the cursor moves.
    host_.click(at(10), MouseButton::Left, kShift);
    pump();
    EXPECT_EQ(ULONGFROMMR(WinSendMsg(f, EM_QUERYSEL, nullptr, nullptr)), MAKEULONG(6, 10));
    // The anchor is where the button went down and the cursor where it came up.
    host_.drag(at(2), at(4));
    pump();
    EXPECT_EQ(s.model.anchor(), 2U);
    EXPECT_EQ(s.model.cursor(), 4U);
    // Position 13 lies inside "gamma", which runs from 11 to 16, and the whole word is selected.
    host_.double_click(at(13));
    pump();
    EXPECT_EQ(ULONGFROMMR(WinSendMsg(f, EM_QUERYSEL, nullptr, nullptr)), MAKEULONG(11, 16));
    WinReleasePS(hps);
}

TEST_F(EntryFieldTest, LongTextScrollsToKeepTheCursorInView) {
    for (const ULONG align : {ES_LEFT, ES_CENTER, ES_RIGHT}) {
        const HWND f = field(align | ES_AUTOSCROLL | ES_MARGIN, 60);
        // The text has 40 characters but the default limit stops it at 32. With more than 20 of
        // them scrolled out, fewer than 12 are in view in a field 60 wide.
        play({Type{"a long line that is wider than the field"}});
        const LONG first = SHORT1FROMMR(WinSendMsg(f, EM_QUERYFIRSTCHAR, nullptr, nullptr));
        EXPECT_GT(first, 20) << align;
        auto& s = state(f);
        const HPS hps = WinGetPS(f);
        const LONG x = controls::x_of(s, hps, s.model.cursor());
        // The character before the cursor has to be in view as well, clear of the left edge;
        // otherwise one would be typing against an empty field.
        const LONG before = controls::x_of(s, hps, s.model.cursor() - 1);
        WinReleasePS(hps);
        const RECTL area = controls::text_area(s);
        EXPECT_LT(x, area.xRight) << align;
        EXPECT_GT(before, area.xLeft + 20) << align << ": scrolled no further than needed";
        play({Press{VK_HOME}});
        EXPECT_EQ(SHORT1FROMMR(WinSendMsg(f, EM_QUERYFIRSTCHAR, nullptr, nullptr)), 0) << align;
        WinDestroyWindow(f);
    }
}

TEST_F(EntryFieldTest, CursorBlinksWhileFocusedAndShowsAtOnceWhenTyping) {
    const HWND f = field();
    play({Type{"abc"}});
    auto& s = state(f);
    const HPS hps = WinGetPS(f);
    const LONG x = controls::x_of(s, hps, s.model.cursor());
    WinReleasePS(hps);
    // Looks at one pixel at the cursor's place, halfway up the field. The x is measured once, so
    // the checks hold only while the cursor stands behind "abc".
    const auto cursor_shown = [&] { return pixel(owner_, f, x, 12) == 0x000000U; };
    EXPECT_TRUE(cursor_shown());
    // The headless clock moves only when told to; each 500 turns the cursor off or on once the
    // loop has run.
    host_.advance(500);
    pump();
    EXPECT_FALSE(cursor_shown());
    host_.advance(500);
    pump();
    EXPECT_TRUE(cursor_shown());
    host_.advance(500);
    pump();
    // The cursor was hidden by the last step. Left and Right bring it back to the same x, where
    // the same pixel can be checked, and show it without waiting for the next turn.
    play({Press{VK_LEFT}, Press{VK_RIGHT}});
    EXPECT_TRUE(cursor_shown()) << "a move shows it again";
    WinSetFocus(HWND_DESKTOP, owner_);
    pump();
    // Half a period more, so that a blink still running without the focus would get its chance to
    // draw.
    host_.advance(500);
    pump();
    EXPECT_FALSE(cursor_shown()) << "no cursor without the focus";
}

TEST_F(EntryFieldTest, ControlDataAndAFontChange) {
    // The first field is the size of the structure, followed by the limit of 4 and a selection
    // from 1 to 3.
    ENTRYFDATA data{sizeof(ENTRYFDATA), 4, 1, 3};
    const HWND f = make(WC_ENTRYFIELD, "abcdef", ES_MARGIN, 10, 10, 200, 30, kId, &data);
    EXPECT_EQ(text(f), "abcd") << "the limit of the control data";
    EXPECT_EQ(ULONGFROMMR(WinSendMsg(f, EM_QUERYSEL, nullptr, nullptr)), MAKEULONG(1, 3));
    // A size of 2 does not reach the fields behind it, so they must be ignored. Had they counted,
    // the limit of 0 would have left the field empty.
    ENTRYFDATA short_data{2, 0, 0, 0};
    const HWND g = make(WC_ENTRYFIELD, "abcdef", ES_MARGIN, 10, 50, 200, 30, kId + 1, &short_data);
    EXPECT_EQ(text(g), "abcdef") << "too short to count: the default limit";

    auto& s = state(g);
    // Takes a new presentation space for each measurement, so that the second one is made with the
    // new font.
    const auto end_x = [&] {
        const HPS hps = WinGetPS(g);
        const LONG x = controls::x_of(s, hps, s.model.length());
        WinReleasePS(hps);
        return x;
    };
    const LONG before = end_x();
    const char font[] = "20.Helv";
    // sizeof counts the terminating zero, which belongs to the value.
    WinSetPresParam(g, PP_FONTNAMESIZE, sizeof font, const_cast<char*>(font));
    pump();
    EXPECT_GT(end_x(), before + 20) << "widths measured again in the new font";
}

TEST_F(EntryFieldTest, LookWithASelection) {
    const HWND focused = field();
    WinSetWindowText(focused, "selected text");
    WinSendMsg(focused, EM_SETSEL, MPFROM2SHORT(0, 8), nullptr);
    // Made without field(), which would take the focus away from the first one; the comparison
    // needs one field with it and one without.
    const HWND unfocused = make(WC_ENTRYFIELD, "", ES_MARGIN, 10, 50, 200, 24, kId + 1);
    WinSetWindowText(unfocused, "selected text");
    WinSendMsg(unfocused, EM_SETSEL, MPFROM2SHORT(0, 8), nullptr);
    const HWND right = make(WC_ENTRYFIELD, "", ES_RIGHT | ES_MARGIN, 10, 90, 200, 24, kId + 2);
    WinSetWindowText(right, "right");
    pump();
    save_picture("entry_field_looks");
    // The counts are loose lower bounds, since the exact numbers depend on how the letters are
    // drawn.
    EXPECT_GT(count_pixels(focused, 0x000080), 200) << "the selection's dark blue";
    EXPECT_GT(count_pixels(focused, 0xFFFFFF), 200) << "its white letters and the field";
    EXPECT_EQ(count_pixels(unfocused, 0x000080), 0) << "no selection shown without the focus";
    // Coordinates start at the lower left, so in a field of 200 by 24 this is the top left corner,
    // dark when sunken, and (199, 0) is the bottom right one.
    EXPECT_EQ(pixel(owner_, focused, 0, 23), 0x808080U) << "the sunken border's shade";
    EXPECT_EQ(pixel(owner_, focused, 199, 0), 0xFFFFFFU) << "and its light";
    // ES_RIGHT: the ink lies in the right half.
    int left_ink = 0;
    // Starts at 3 and stops before 21 to stay clear of the border, and covers the left half of the
    // 200 pixels.
    for (LONG x = 3; x < 100; ++x)
        for (LONG y = 3; y < 21; ++y)
            left_ink += pixel(owner_, right, x, y) != 0xFFFFFFU ? 1 : 0;
    EXPECT_EQ(left_ink, 0);
    // Makes sure that the word was drawn at all; without it an empty field would pass the check
    // above.
    EXPECT_GT(count_pixels(right, 0x000000), 10);
}

} // namespace
} // namespace pm::testing
