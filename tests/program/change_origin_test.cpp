// Where a clipboard change came from decides what the view does with it: the program's own slot
// switches are always merged, another Corvane's marked write-back and an owner's echo of ours
// are left alone, every other change is merged and, in automatic update, written back however
// soon it comes, but only when the clipboard does not hold the merged text already.
#include "program_session.h"
#include "temp_folder.h"

#include "clipview/CLPMLE.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace corvane::test {
namespace {

using pm::ClipboardWriteKind;

class ChangeOrigin : public ::testing::Test {
protected:
    pm::test::TempFolder folder_;
};

void command(ULONG id) {
    WinSendMsg(hwndClient, WM_COMMAND, MPFROMSHORT(static_cast<USHORT>(id)), 0);
}

// A slot switch in automatic update whose text is the one just written back is the program's
// own change, not an echo: the view, the current slot and the clipboard agree after every step,
// and the slot's text survives any number of round trips.
TEST_F(ChangeOrigin, SlotRoundTripsInAutomaticUpdateKeepViewSlotAndClipboardEqual) {
    for (const LONG mode : {CLIPMODE_NORMAL, CLIPMODE_APPEND}) {
        SCOPED_TRACE(mode);
        ProgramRun p(folder_.file("user-profile.ini"));
        p.then([&] {
            lClipMode = mode;
            lUpdateMode = UPDATEMODE_AUTO;
            set_view_text("ab", 2, 2);
            p.host().set_desktop_clipboard("c");
        });
        const std::string slot0 = mode == CLIPMODE_APPEND ? "abc" : "c";
        struct Step {
            ULONG command;
            std::string text; // the view's and the clipboard's afterwards
        };
        const Step steps[] = {
            {IDM_CLIP_1, ""},    {IDM_CLIP_0, slot0}, {IDM_CLIP_1, ""},
            {IDM_CLIP_0, slot0}, {IDM_CLIP_2, ""},    {IDM_CLIP_0, slot0},
        };
        p.then([&] {
            ASSERT_EQ(view_text(), slot0);
            ASSERT_EQ(p.host().desktop_clipboard(), slot0);
            for (const Step& s : steps) {
                p.host().advance(100); // well within the time an echo would take
                command(s.command);
                EXPECT_EQ(view_text(), s.text) << "after command " << s.command;
                EXPECT_EQ(p.host().desktop_clipboard(), s.text) << "after command " << s.command;
            }
        });
        p.then_close();
        EXPECT_EQ(p.run(), 0);
        // Append wrote "abc" back; the slot switches are ordinary writes, never marked.
        std::vector<ClipboardWriteKind> kinds;
        if (mode == CLIPMODE_APPEND)
            kinds.push_back(ClipboardWriteKind::Automatic);
        kinds.insert(kinds.end(), std::size(steps), ClipboardWriteKind::Ordinary);
        EXPECT_EQ(p.host().clipboard_write_kinds(), kinds);
    }
}

// In Append with automatic update the view holds "abc", another program copies "X" (written back
// as "abcX"), and then a second change comes: what the view and the clipboard end with.
struct SecondChange {
    const char* name;
    std::optional<std::string> text;
    ClipboardWriteKind kind; // Automatic: another Corvane's write-back, with the marker
    pm::Millis after;        // from the write-back
    const char* view;
};

std::ostream& operator<<(std::ostream& os, const SecondChange& c) {
    return os << c.name;
}

class AfterAWriteBack : public ChangeOrigin, public ::testing::WithParamInterface<SecondChange> {};

TEST_P(AfterAWriteBack, TheSecondChangeIsMergedUnlessItIsAnEchoOrMarked) {
    const SecondChange& c = GetParam();
    ProgramRun p(folder_.file("user-profile.ini"));
    p.then([&] {
        set_view_text("abc", 3, 3);
        lClipMode = CLIPMODE_APPEND;
        lUpdateMode = UPDATEMODE_AUTO;
        p.host().set_desktop_clipboard("X");
    });
    p.then([&] {
        ASSERT_EQ(p.host().desktop_clipboard(), "abcX");
        p.host().advance(c.after);
        p.host().set_desktop_clipboard(c.text, c.kind);
    });
    std::string view;
    p.then([&] { view = view_text(); });
    p.then_close();
    EXPECT_EQ(p.run(), 0);
    EXPECT_EQ(view, c.view);
    const bool merged = view != "abcX";
    EXPECT_EQ(p.host().clipboard_writes(), merged ? 2 : 1);
    EXPECT_EQ(p.host().desktop_clipboard(), merged ? std::optional<std::string>(c.view) : c.text)
        << "a change left alone stays on the clipboard as its writer put it";
    for (const ClipboardWriteKind kind : p.host().clipboard_write_kinds())
        EXPECT_EQ(kind, ClipboardWriteKind::Automatic);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AfterAWriteBack,
    ::testing::Values(
        SecondChange{"AnotherTextAtOnce", "Y", ClipboardWriteKind::Ordinary, 0, "abcXY"},
        SecondChange{"AnotherText100msLater", "Y", ClipboardWriteKind::Ordinary, 100, "abcXY"},
        SecondChange{"OurBytesEchoed100msLater", "abcX", ClipboardWriteKind::Ordinary, 100, "abcX"},
        SecondChange{"OurBytesJustInsideASecond", "abcX", ClipboardWriteKind::Ordinary, 999,
                     "abcX"},
        SecondChange{"OurBytesCopiedASecondLater", "abcX", ClipboardWriteKind::Ordinary, 1000,
                     "abcXabcX"},
        SecondChange{"OurBytesCopied3sLater", "abcX", ClipboardWriteKind::Ordinary, 3000,
                     "abcXabcX"},
        SecondChange{"AnotherCorvanesWriteBack", "peerX", ClipboardWriteKind::Automatic, 20,
                     "abcX"},
        SecondChange{"AnotherCorvanesWriteBackLate", "peerX", ClipboardWriteKind::Automatic, 5000,
                     "abcX"},
        SecondChange{"NoTextAtAll", std::nullopt, ClipboardWriteKind::Ordinary, 100, "abcX"}),
    [](const ::testing::TestParamInfo<SecondChange>& info) {
        return std::string(info.param.name);
    });

// An echoing owner (a clipboard tool that re-owns with what it read) answers every write-back
// with our bytes within 100 ms; the text never doubles, however many outside copies come.
TEST_F(ChangeOrigin, AnEchoingOwnerDoesNotDoubleTheText) {
    ProgramRun p(folder_.file("user-profile.ini"));
    p.then([&] {
        set_view_text("start", 5, 5);
        lClipMode = CLIPMODE_APPEND;
        lUpdateMode = UPDATEMODE_AUTO;
    });
    std::string expected = "start";
    for (const char* copy : {"1", "2", "3"}) {
        p.then([&, copy] {
            p.host().advance(1500);
            p.host().set_desktop_clipboard(copy);
        });
        p.then([&] {
            // The owner takes back what we wrote, at once.
            p.host().advance(60);
            p.host().set_desktop_clipboard(p.host().desktop_clipboard());
        });
        expected += copy;
        p.then([&, expected] {
            EXPECT_EQ(view_text(), expected);
            EXPECT_EQ(p.host().desktop_clipboard(), expected);
        });
    }
    p.then_close();
    EXPECT_EQ(p.run(), 0);
    EXPECT_EQ(p.host().clipboard_writes(), 3) << "one write-back per outside copy";
}

// Normal mode with nothing edited leaves the clipboard to its owner, with whatever formats it
// offers; a mode that changes the text writes it back.
TEST_F(ChangeOrigin, AutomaticUpdateWritesOnlyATextThatDiffersFromTheClipboards) {
    struct Case {
        LONG mode;
        const char* view; // before the change ("" for none)
        int writes;
    };
    const Case cases[] = {
        {CLIPMODE_NORMAL, "", 0},     {CLIPMODE_NORMAL, "edited", 0}, {CLIPMODE_PREPEND, "", 0},
        {CLIPMODE_PREPEND, "old", 1}, {CLIPMODE_INSERT, "old", 1},    {CLIPMODE_APPEND, "old", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " with \"" + c.view + "\"");
        ProgramRun p(folder_.file("user-profile.ini"));
        p.then([&] {
            set_view_text(c.view, 0, 0);
            lClipMode = c.mode;
            lUpdateMode = UPDATEMODE_AUTO;
            p.host().set_desktop_clipboard("rich copy");
        });
        p.then([&] {
            EXPECT_NE(view_text().find("rich copy"), std::string::npos);
            EXPECT_FALSE(view_changed());
        });
        p.then_close();
        EXPECT_EQ(p.run(), 0);
        EXPECT_EQ(p.host().clipboard_writes(), c.writes);
    }
}

} // namespace
} // namespace corvane::test
