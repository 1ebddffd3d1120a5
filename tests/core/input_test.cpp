// Input from the host: WM_CHAR with its flags to the focus window, mouse messages to the
// window under the pointer or the capture, clicks, double clicks and context menus.
#include "fixture.h"

using namespace coretest;

namespace {

// Plays key and mouse actions into the headless host, pumps the queue, and compares what the
// recording windows logged with the exact messages expected. The tests share a visible frame and
// an edit window inside it that holds the focus. Handlers set with on() can consume a message or
// change focus or capture while it is being delivered, which decides where the next input goes. A
// test chooses its messages with record_only before the pump, because windows log at delivery and
// not when the host takes the input.
class Input : public CoreTest {
protected:
    void SetUp() override {
        frame = make("frame", HWND_DESKTOP, WS_VISIBLE, {100, 100, 400, 300});
        // frame is passed twice, as parent and as owner. The parent fixes edit's place on the
        // desktop, from (110, 110) to (210, 160); the owner is where default processing sends the
        // keys and context menus that edit leaves unhandled.
        edit = make("edit", frame, WS_VISIBLE, {10, 10, 110, 60}, frame);
        pump();
        WinSetFocus(HWND_DESKTOP, edit);
    }
    HWND frame{}, edit{};
};

// The fields packed into the two parameters of a WM_CHAR, unpacked so that a case can spell them
// out and a failure can show them one by one.
struct CharFields {
    USHORT fs;
    int repeat;
    int scan;
    USHORT chr;
    USHORT vk;
    bool operator==(const CharFields&) const = default;
};
// Found by the test framework when a comparison fails. The numbers are in hex, which suits the
// flag bits and character codes, and the stream is set back to decimal at the end.
std::ostream& operator<<(std::ostream& os, const CharFields& c) {
    return os << std::hex << "{fs=" << c.fs << " rep=" << c.repeat << " scan=" << c.scan
              << " chr=" << c.chr << " vk=" << c.vk << "}" << std::dec;
}

// Keeps the order of the log and skips other messages. The log holds the parameters as integers,
// so they are cast back to MPARAM for the CHARMSG macros.
std::vector<CharFields> chars(const std::vector<Seen>& log) {
    std::vector<CharFields> out;
    for (const Seen& s : log) {
        if (s.msg != WM_CHAR)
            continue;
        const MPARAM mp1 = reinterpret_cast<MPARAM>(s.mp1);
        const MPARAM mp2 = reinterpret_cast<MPARAM>(s.mp2);
        out.push_back({CHARMSG_FS(mp1), CHARMSG_REPEAT(mp1), CHARMSG_SCANCODE(mp1),
                       CHARMSG_CHR(mp2), CHARMSG_VKEY(mp2)});
    }
    return out;
}

// One row of the table: act drives the host, and expected is the complete list of resulting
// WM_CHARs, so a surplus or missing message fails the case too.
struct KeyCase {
    const char* name;
    std::function<void(pm::HeadlessHost&)> act;
    std::vector<CharFields> expected;
};

class KeyTranslation : public Input, public ::testing::WithParamInterface<KeyCase> {};

// Returning a value ends the processing of the key. An empty optional would let default processing
// run, which passes WM_CHAR on to the owner and so logs it a second time, for frame.
const Handler kConsume = [](HWND, ULONG, MPARAM, MPARAM) -> std::optional<MRESULT> {
    return MRFROMLONG(TRUE);
};

TEST_P(KeyTranslation, MakesTheseCharMessages) {
    record_only({WM_CHAR});
    on("edit", WM_CHAR, kConsume);
    GetParam().act(host);
    pump();
    EXPECT_EQ(chars(log()), GetParam().expected) << GetParam().name;
    for (const Seen& s : log())
        EXPECT_EQ(s.window, "edit");
}

using M = pm::Modifiers;
// type() gives a press and a release, while press_key(), repeat_key() and text() give no release.
// A release carries KC_KEYUP and KC_PREVDOWN but neither KC_CHAR nor a character, so "a" makes
// {KC_CHAR, 'a'} and then {KC_KEYUP | KC_PREVDOWN, 0}. Text goes in as UTF-8 and comes out as
// UTF-16 units: C3 A9 becomes 0xE9. U+1F600 less 0x10000 is 0xF600, whose upper ten bits 0x3D give
// 0xD83D and lower ten bits 0x200 give 0xDE00, hence two messages.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyTranslation,
    ::testing::Values(KeyCase{"letter",
                              [](auto& h) { h.type("a"); },
                              {{KC_CHAR, 1, 0, 'a', 0}, {KC_KEYUP | KC_PREVDOWN, 1, 0, 0, 0}}},
                      KeyCase{"space has a virtual key too",
                              [](auto& h) { h.type(" "); },
                              {{KC_CHAR | KC_VIRTUALKEY, 1, 0, ' ', VK_SPACE},
                               {KC_VIRTUALKEY | KC_KEYUP | KC_PREVDOWN, 1, 0, 0, VK_SPACE}}},
                      KeyCase{"ctrl and scan code",
                              [](auto& h) { h.press_key(VK_INSERT, M::Ctrl, "", 0x52); },
                              {{KC_VIRTUALKEY | KC_SCANCODE | KC_CTRL, 1, 0x52, 0, VK_INSERT}}},
                      KeyCase{"shift letter",
                              [](auto& h) { h.press_key(0, M::Shift, "A", 0x1E); },
                              {{KC_CHAR | KC_SCANCODE | KC_SHIFT, 1, 0x1E, 'A', 0}}},
                      KeyCase{"auto repeat",
                              [](auto& h) { h.repeat_key(VK_DOWN); },
                              {{KC_VIRTUALKEY | KC_PREVDOWN, 1, 0, 0, VK_DOWN}}},
                      KeyCase{"non-ASCII character",
                              [](auto& h) { h.text("\xC3\xA9"); }, // é
                              {{KC_CHAR, 1, 0, 0xE9, 0}}},
                      KeyCase{"beyond U+FFFF as a surrogate pair",
                              [](auto& h) { h.text("\xF0\x9F\x98\x80"); }, // U+1F600
                              {{KC_CHAR, 1, 0, 0xD83D, 0}, {KC_CHAR, 1, 0, 0xDE00, 0}}},
                      KeyCase{"alt letter",
                              [](auto& h) { h.press_key(0, M::Alt, "f"); },
                              {{KC_CHAR | KC_ALT, 1, 0, 'f', 0}}}),
    CaseName{});

TEST_F(Input, UnhandledKeysGoToTheOwner) {
    record_only({WM_CHAR});
    host.press_key(VK_TAB, M::None, "\t");
    pump();
    // One press, two entries: edit has no handler here, so the same key travels on to its owner.
    EXPECT_EQ(msgs(), (std::vector<SeenMsg>{{"edit", WM_CHAR}, {"frame", WM_CHAR}}));
}

TEST_F(Input, ShiftF10AsksForTheContextMenu) {
    record_only({WM_CHAR, WM_CONTEXTMENU});
    host.press_key(VK_F10, M::Shift);
    host.release_key(VK_F10, M::Shift);
    pump();
    // The context menu in place of the press, the release as usual; the default processing
    // hands WM_CONTEXTMENU on to the owner.
    EXPECT_EQ(msgs(), (std::vector<SeenMsg>{{"edit", WM_CONTEXTMENU},
                                            {"frame", WM_CONTEXTMENU},
                                            {"edit", WM_CHAR},
                                            {"frame", WM_CHAR}}));
    // The second half of mp2 tells the source: FALSE for the keyboard, TRUE for the mouse, as the
    // right-click test expects.
    EXPECT_EQ(log()[0].mp2, U2(0, FALSE)) << "from the keyboard";
}

// Desktop (150, 150) is edit's (40, 40): frame at (100, 100), edit at (10, 10) inside it.
TEST_F(Input, ClickGoesToTheWindowUnderThePointer) {
    record_only({WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1CLICK, WM_MOUSEMOVE});
    host.click({150, 150});
    pump();
    // A click first moves the pointer, so a WM_MOUSEMOVE leads, and WM_BUTTON1CLICK comes only
    // after the release.
    EXPECT_EQ(log(), (std::vector<Seen>{{"edit", WM_MOUSEMOVE, U2(40, 40), U2(HT_NORMAL, 0)},
                                        {"edit", WM_BUTTON1DOWN, U2(40, 40), U2(HT_NORMAL, 0)},
                                        {"edit", WM_BUTTON1UP, U2(40, 40), U2(HT_NORMAL, 0)},
                                        {"edit", WM_BUTTON1CLICK, U2(40, 40), U2(HT_NORMAL, 0)}}));
    POINTL p;
    WinQueryPointerPos(HWND_DESKTOP, &p);
    // The queried position is in desktop coordinates, unlike the (40, 40) that the messages carry.
    EXPECT_EQ((std::vector<LONG>{p.x, p.y}), (std::vector<LONG>{150, 150}));
}

TEST_F(Input, DoubleClickReplacesTheSecondPress) {
    record_only({WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1CLICK, WM_BUTTON1DBLCLK});
    const std::vector<SeenMsg> click{
        {"edit", WM_BUTTON1DOWN}, {"edit", WM_BUTTON1UP}, {"edit", WM_BUTTON1CLICK}};
    host.double_click({150, 150});
    pump();
    EXPECT_EQ(msgs(), (std::vector<SeenMsg>{{"edit", WM_BUTTON1DOWN},
                                            {"edit", WM_BUTTON1UP},
                                            {"edit", WM_BUTTON1CLICK},
                                            {"edit", WM_BUTTON1DBLCLK},
                                            {"edit", WM_BUTTON1UP}}))
        << "no click for the release that ends a double click";
    // The order of the steps matters. The 100 ms step must directly follow the double click, to
    // show that a finished pair is not extended by a third press; after a single click the same
    // short wait would make a double click. The 600 ms step then follows that single click and
    // starts afresh because the wait is too long.
    struct Step {
        pm::Millis wait;
        const char* why;
    } steps[] = {{100, "a third quick press is no second double click"},
                 {600, "slower than the double-click time"}};
    for (const Step& step : steps) {
        clear_log();
        host.advance(step.wait);
        host.click({150, 150});
        pump();
        EXPECT_EQ(msgs(), click) << step.why;
    }
}

TEST_F(Input, RightClickMakesAContextMenuWithThePointerPosition) {
    record_only({WM_BUTTON2CLICK, WM_CONTEXTMENU});
    host.click({150, 150}, pm::MouseButton::Right);
    pump();
    // The owner receives the parameters unchanged: (40, 40) is still relative to edit, although
    // the same point is (50, 50) in frame.
    EXPECT_EQ(log(), (std::vector<Seen>{{"edit", WM_BUTTON2CLICK, U2(40, 40), U2(HT_NORMAL, 0)},
                                        {"edit", WM_CONTEXTMENU, U2(40, 40), U2(0, TRUE)},
                                        {"frame", WM_CONTEXTMENU, U2(40, 40), U2(0, TRUE)}}));
}

TEST_F(Input, DragIsNoClickAndCaptureKeepsTheMouse) {
    // Capture is taken on the press and given up on the release, so all the movement in between
    // belongs to edit, wherever the pointer is.
    on("edit", WM_BUTTON1DOWN, [](HWND self, ULONG, MPARAM, MPARAM) -> std::optional<MRESULT> {
        WinSetCapture(HWND_DESKTOP, self);
        return MRFROMLONG(TRUE);
    });
    on("edit", WM_BUTTON1UP, [](HWND, ULONG, MPARAM, MPARAM) -> std::optional<MRESULT> {
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
        return MRFROMLONG(TRUE);
    });
    record_only({WM_BUTTON1DOWN, WM_BUTTON1UP, WM_BUTTON1CLICK, WM_MOUSEMOVE});
    host.drag({150, 150}, {350, 250}); // ends over the frame, outside the edit window
    pump();
    // With an empty log the loop below would pass without checking anything, and back() would have
    // no element to return.
    ASSERT_FALSE(log().empty());
    for (const Seen& s : log())
        EXPECT_EQ(s.window, "edit") << "captured";
    // The drag ends at 350 - 110 = 240 and 250 - 110 = 140, beyond edit's 100 by 50. That the
    // release is the last entry also shows that no WM_BUTTON1CLICK followed it.
    EXPECT_EQ(log().back(), (Seen{"edit", WM_BUTTON1UP, U2(240, 140), U2(HT_NORMAL, 0)}))
        << "positions in edit's coordinates, also outside it";
    EXPECT_EQ(WinQueryCapture(HWND_DESKTOP), NULLHANDLE);
    host.move_mouse({350, 250});
    // Clearing after the move but before the pump removes only the drag's entries, since the new
    // move has not been delivered yet. With the capture gone it goes to frame, the window under
    // the pointer.
    clear_log();
    pump();
    EXPECT_EQ(msgs(), (std::vector<SeenMsg>{{"frame", WM_MOUSEMOVE}}));
}

TEST_F(Input, KeysGoNowhereWithoutFocusAndFollowItWhenItsWindowDies) {
    record_only({WM_CHAR});
    WinSetFocus(HWND_DESKTOP, NULLHANDLE);
    host.type("x");
    pump();
    EXPECT_TRUE(log().empty());
    WinSetActiveWindow(HWND_DESKTOP, frame);
    WinSetFocus(HWND_DESKTOP, edit);
    // The focus passes to frame when edit dies, so both the press and the release of "y" arrive
    // there.
    WinDestroyWindow(edit);
    host.type("y");
    pump();
    EXPECT_EQ(msgs(), (std::vector<SeenMsg>{{"frame", WM_CHAR}, {"frame", WM_CHAR}}));
}

TEST_F(Input, InputIsAddressedWhenItIsTakenNotWhenItArrives) {
    HWND other = make("other", frame, WS_VISIBLE, {200, 10, 250, 60}, frame);
    record_only({WM_CHAR});
    on("other", WM_CHAR, kConsume);
    on("edit", WM_CHAR, [&](HWND, ULONG, MPARAM, MPARAM) -> std::optional<MRESULT> {
        WinSetFocus(HWND_DESKTOP, other); // the next keys go where focus is now
        return MRFROMLONG(TRUE);
    });
    // Both keys are queued while edit has the focus. Were they addressed on arrival, "b" would go
    // to edit as well; instead the handler for "a" moves the focus before "b" is taken.
    host.press_key(0, M::None, "a");
    host.press_key(0, M::None, "b");
    pump();
    EXPECT_EQ(msgs(), (std::vector<SeenMsg>{{"edit", WM_CHAR}, {"other", WM_CHAR}}));
}

TEST_F(Input, PointerShapesReachTheHost) {
    EXPECT_TRUE(WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_TEXT, FALSE)));
    EXPECT_EQ(host.pointer(), pm::PointerShape::Text);
    EXPECT_TRUE(WinSetPointer(HWND_DESKTOP, WinQuerySysPointer(HWND_DESKTOP, SPTR_SIZEWE, FALSE)));
    EXPECT_EQ(host.pointer(), pm::PointerShape::SizeWE);
    host.move_mouse({150, 150}); // default WM_MOUSEMOVE processing sets the arrow
    // The arrow is set while the window processes the move, so the shape changes only once the
    // queue is pumped.
    pump();
    EXPECT_EQ(host.pointer(), pm::PointerShape::Arrow);
    // A handle that is no pointer is refused with an error, and an unknown system pointer index
    // yields NULLHANDLE.
    EXPECT_FALSE(WinSetPointer(HWND_DESKTOP, 0x1234));
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_PARAMETER);
    EXPECT_EQ(WinQuerySysPointer(HWND_DESKTOP, 999, FALSE), NULLHANDLE);
}

} // namespace
