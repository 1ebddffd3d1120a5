// Edits that are not yet on the clipboard are not lost without a word: closing asks whether to
// save them, a merge that replaces them says how to get them back, a change without text says
// so, and the slot menu shows what each slot holds before the user switches to it.
#include "program_session.h"
#include "temp_folder.h"

#include "statusline/STATBAR.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corvane::test {
namespace {

class UnsavedEdits : public ::testing::Test {
protected:
    pm::test::TempFolder folder_;
};

// The ways a user closes the main window.
struct ClosePath {
    const char* name;
    std::function<void(ProgramRun&)> close;
};

const ClosePath kClosePaths[] = {
    {"Exit", [](ProgramRun&) { WinPostMsg(hwndClient, WM_COMMAND, MPFROMSHORT(IDM_EXIT), 0); }},
    {"Alt+F4", [](ProgramRun& p) { p.host().key(VK_F4, pm::Modifiers::Alt); }},
    {"the window manager's close", [](ProgramRun& p) { p.host().request_close(hwndFrame); }},
};

// The box's text item stands before its first button.
std::string box_text(HWND box) {
    char text[200] = {};
    WinQueryWindowText(WinQueryWindow(WinWindowFromID(box, MBID_YES), QW_PREV), sizeof text, text);
    return text;
}

TEST_F(UnsavedEdits, ClosingWithChangedTextAsksAndEachAnswerDoesWhatItSays) {
    struct Answer {
        USHORT mbid;
        bool ends;
        std::optional<std::string> clipboard; // at the end
    };
    const Answer answers[] = {
        {MBID_YES, true, "edited text"},
        {MBID_NO, true, "theirs"},
        {MBID_CANCEL, false, "theirs"},
    };
    for (const ClosePath& path : kClosePaths) {
        for (const Answer& a : answers) {
            SCOPED_TRACE(std::string(path.name) + ", answer " + std::to_string(a.mbid));
            ProgramRun p(folder_.file("user-profile.ini"));
            p.clipboard_before_start("theirs");
            std::string asked;
            bool still_running = false;
            p.then([&] {
                set_view_text("edited text", 0, 0);
                ASSERT_TRUE(view_changed());
                path.close(p);
            });
            p.then([&] {
                const HWND box = WinQueryActiveWindow(HWND_DESKTOP);
                asked = box != hwndFrame ? box_text(box) : "";
                answer_message_box(a.mbid);
            });
            if (!a.ends) {
                p.then([&] {
                    still_running = WinIsWindow(hab, hwndFrame) && view_text() == "edited text";
                    EXPECT_TRUE(view_changed()) << "the edits are still unsaved";
                });
                p.then_close();
            }
            EXPECT_EQ(p.run(), 0);
            EXPECT_EQ(asked, "Save the changed text to the clipboard?");
            EXPECT_EQ(still_running, !a.ends);
            EXPECT_EQ(p.host().desktop_clipboard(), a.clipboard);
            EXPECT_EQ(p.host().idle_steps_left(), 0u);
        }
    }
}

// Nothing changed, nothing to ask: each way of closing ends the program at once.
TEST_F(UnsavedEdits, ClosingWithoutChangesAsksNothing) {
    for (const ClosePath& path : kClosePaths) {
        SCOPED_TRACE(path.name);
        ProgramRun p(folder_.file("user-profile.ini"));
        p.clipboard_before_start("theirs");
        p.then([&] {
            ASSERT_FALSE(view_changed());
            path.close(p);
        });
        // Runs only if the program waits for input again instead of ending.
        bool waited = false;
        p.then([&] {
            waited = true;
            answer_message_box(MBID_NO);
        });
        EXPECT_EQ(p.run(), 0);
        EXPECT_FALSE(waited) << "the program did not end at once";
        EXPECT_EQ(p.host().desktop_clipboard(), "theirs");
    }
}

// What the message field shows, read as the pixels that drawing `text` there gives.
bool message_field_shows(const std::string& text) {
    const std::vector<ULONG> shown = field_pixels(rctlMessage);
    DrawStatBarRectlText(text.c_str(), &rctlMessage, DT_LEFT);
    return field_pixels(rctlMessage) == shown;
}

// The position text that the timer shows for the cursor now.
std::string position_text() {
    const LONG cursor = view_cursor();
    const LONG line = LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_LINEFROMCHAR, MPFROMLONG(cursor), 0));
    const LONG start = LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_CHARFROMLINE, MPFROMLONG(line), 0));
    return " " + std::to_string(line + 1) + " : " + std::to_string(cursor - start + 1);
}

// A change that loses edited text or brings no text says so in the message field, through the
// timer's ticks, until the cursor moves.
TEST_F(UnsavedEdits, AMergeThatReplacesEditsOrBringsNoTextSaysSo) {
    struct Case {
        const char* name;
        LONG mode;
        bool edited;
        std::optional<std::string> incoming;
        const char* notice; // nullptr: the position stays
    };
    const Case cases[] = {
        {"edits replaced", CLIPMODE_NORMAL, true, "new",
         " Alt+Backspace brings back the edited text"},
        {"edits emptied", CLIPMODE_NORMAL, true, std::nullopt,
         " The clipboard holds no text; Alt+Backspace brings back the edited text"},
        {"no text in Append", CLIPMODE_APPEND, true, std::nullopt, " The clipboard holds no text"},
        {"no text, nothing edited", CLIPMODE_NORMAL, false, std::nullopt,
         " The clipboard holds no text"},
        {"nothing edited", CLIPMODE_NORMAL, false, "new", nullptr},
        {"edits kept in Append", CLIPMODE_APPEND, true, "new", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun p(folder_.file("user-profile.ini"));
        p.clipboard_before_start("seed");
        p.then([&] {
            set_view_text("my edits", 0, 0);
            if (!c.edited)
                WinSendMsg(hwndViewMLE, MLM_SETCHANGED, MPFROMLONG(FALSE), 0);
            lClipMode = c.mode;
            p.host().advance(300); // the first tick shows the position
        });
        p.then([&] { p.host().set_desktop_clipboard(c.incoming); });
        p.then([&] { p.host().advance(900); });
        p.then([&] {
            if (c.notice)
                EXPECT_TRUE(message_field_shows(c.notice)) << "the notice survived three ticks";
            else
                EXPECT_TRUE(message_field_shows(position_text()));
            set_view_text("typed", 2, 2); // a view left empty has no other place to move to
            p.host().advance(300);
        });
        p.then([&] {
            EXPECT_TRUE(message_field_shows(position_text()))
                << "the position is back once the cursor moved";
        });
        p.then_close();
        EXPECT_EQ(p.run(), 0);
    }
}

// The Select Clipboard menu, worked by the keyboard: each slot item shows in the message field
// how that slot's text begins, or that it is empty, and the position comes back when the menu
// closes.
TEST_F(UnsavedEdits, TheSlotMenuShowsWhatTheSelectedSlotHolds) {
    ProgramRun p(folder_.file("user-profile.ini"));
    // An é across the 40th byte, where the preview is cut.
    const std::string long_line = std::string(39, 's') + "\xC3\xA9 and more";
    p.then([&] {
        set_view_text(long_line + "\r\nsecond line", 0, 0);
        WinSendMsg(hwndClient, WM_COMMAND, MPFROMSHORT(IDM_CLIP_1), 0); // slot 0 stored
        set_view_text("\xE2\x82\xAC in slot 1", 0, 0);
        p.host().advance(300);
    });
    // F10 opens the action bar on Clip; Down opens it at Select Clipboard; Right opens the slot
    // menu at its first item, 1, which is the current slot: the view's text.
    p.then([&] {
        p.host().key(VK_F10);
        p.host().key(VK_DOWN);
        p.host().key(VK_RIGHT);
    });
    p.then([&] {
        EXPECT_TRUE(message_field_shows(" Clp 1: \xE2\x82\xAC in slot 1"));
        p.host().key(VK_DOWN);
    });
    p.then([&] {
        EXPECT_TRUE(message_field_shows(" Clp 2 is empty"));
        for (int item = 3; item <= 10; ++item) // to "~0", the last item
            p.host().key(VK_DOWN);
    });
    p.then([&] {
        // The first line, cut before the character that would not fit whole.
        EXPECT_TRUE(message_field_shows(" Clp 0: " + std::string(39, 's') + "..."));
        p.host().key(VK_ESC);
        p.host().key(VK_ESC);
        p.host().key(VK_ESC);
        p.host().advance(300);
    });
    p.then([&] { EXPECT_TRUE(message_field_shows(" 1 : 1")) << "the position is back"; });
    p.then_close();
    EXPECT_EQ(p.run(), 0);
}

} // namespace
} // namespace corvane::test
