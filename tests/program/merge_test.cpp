// Every clipboard change merged into the view through the real loop: the four modes, a
// clipboard without text, and the automatic update's write-back that must not merge again.
#include "program_session.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace corvane::test {
namespace {

struct MergeCase {
    const char* name;
    LONG mode;
    const char* old_text;
    LONG anchor;
    LONG cursor;
    std::optional<std::string> incoming; // nullopt: another program empties the clipboard
    const char* merged;
    LONG merged_cursor;
};

std::ostream& operator<<(std::ostream& os, const MergeCase& c) {
    return os << c.name;
}

class Merge : public ::testing::TestWithParam<MergeCase> {
protected:
    pm::test::TempFolder folder_;
};

TEST_P(Merge, IntoTheViewByTheMode) {
    const MergeCase& c = GetParam();
    ProgramRun p(folder_.file("user-profile.ini"));
    // The clipboard holds text before the start, so that emptying it later is a change.
    p.clipboard_before_start("seed");
    p.then([&] {
        ASSERT_EQ(view_text(), "seed");
        set_view_text(c.old_text, c.anchor, c.cursor);
        ASSERT_TRUE(view_changed()) << "the user's text counts as changed";
        lClipMode = c.mode;
        p.host().set_desktop_clipboard(c.incoming);
    });
    p.then([&] {
        EXPECT_EQ(view_text(), c.merged);
        EXPECT_EQ(view_cursor(), c.merged_cursor);
        EXPECT_FALSE(view_changed()) << "a merged text counts as unchanged";
        // A merge is one step: one Undo gives back the text as it was, the user's edits included.
        if (view_text() != c.old_text) {
            WinSendMsg(hwndViewMLE, MLM_UNDO, 0, 0);
            EXPECT_EQ(view_text(), c.old_text) << "one Undo takes the merge back";
        }
    });
    p.then_close();
    EXPECT_EQ(p.run(), 0);
    EXPECT_EQ(p.host().idle_steps_left(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Merge,
    ::testing::Values(
        MergeCase{"NormalReplaces", CLIPMODE_NORMAL, "old", 3, 3, "new", "new", 3},
        MergeCase{"NormalReplacesASelection", CLIPMODE_NORMAL, "abc", 1, 2, "X", "X", 1},
        MergeCase{"PrependPutsTheTextFirst", CLIPMODE_PREPEND, "abc", 2, 2, "X", "Xabc", 1},
        MergeCase{"PrependIgnoresTheSelection", CLIPMODE_PREPEND, "abc", 0, 3, "X", "Xabc", 1},
        MergeCase{"InsertReplacesTheSelection", CLIPMODE_INSERT, "abc", 1, 2, "X", "aXc", 2},
        MergeCase{"InsertBackwardSelection", CLIPMODE_INSERT, "abc", 2, 1, "X", "aXc", 2},
        MergeCase{"InsertAtTheCursor", CLIPMODE_INSERT, "abc", 1, 1, "X", "aXbc", 2},
        MergeCase{"AppendPutsTheTextLast", CLIPMODE_APPEND, "abc", 1, 1, "X", "abcX", 4},
        MergeCase{"AppendIgnoresTheSelection", CLIPMODE_APPEND, "abc", 0, 2, "X", "abcX", 4},
        MergeCase{"NoTextEmptiesInNormal", CLIPMODE_NORMAL, "abc", 1, 1, std::nullopt, "", 0},
        MergeCase{"NoTextKeepsInPrepend", CLIPMODE_PREPEND, "abc", 2, 2, std::nullopt, "abc", 0},
        MergeCase{"NoTextKeepsInInsert", CLIPMODE_INSERT, "abc", 1, 2, std::nullopt, "abc", 2},
        MergeCase{"NoTextKeepsInAppend", CLIPMODE_APPEND, "abc", 1, 1, std::nullopt, "abc", 3}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

// A merge that replaces a large text keeps the old one by sharing it, not by a copy: one Undo
// brings it back whole.
TEST(MergeUndo, ALargeTextReplacedInNormalModeComesBackWithOneUndo) {
    pm::test::TempFolder folder;
    ProgramRun p(folder.file("user-profile.ini"));
    std::string large;
    while (large.size() < 3 * 1024 * 1024)
        large += "a line of the text that was in the view before the change\r\n";
    p.then([&] {
        set_view_text(large, 0, 0);
        WinSendMsg(hwndViewMLE, MLM_INSERT, MPFROMP("edited "), 0);
        p.host().set_desktop_clipboard("new");
    });
    p.then([&] {
        EXPECT_EQ(view_text(), "new");
        WinSendMsg(hwndViewMLE, MLM_UNDO, 0, 0);
        EXPECT_TRUE(view_text() == "edited " + large)
            << "the text before the change, edits included";
    });
    p.then_close();
    EXPECT_EQ(p.run(), 0);
}

class AutomaticUpdate : public ::testing::Test {
protected:
    pm::test::TempFolder folder_;
};

// The write-back happens while the change is being announced; its own announcement must not
// merge the view's text into itself again.
TEST_F(AutomaticUpdate, WritesTheViewBackOncePerOutsideChange) {
    ProgramRun p(folder_.file("user-profile.ini"));
    std::optional<SaveCommandClient> client;
    p.then([&] {
        client.emplace(hwndClient);
        set_view_text("abc", 3, 3);
        lClipMode = CLIPMODE_APPEND;
        lUpdateMode = UPDATEMODE_AUTO;
        p.host().set_desktop_clipboard("X");
    });
    p.then([&] {
        EXPECT_EQ(view_text(), "abcX");
        EXPECT_EQ(client->saves(), 1);
        EXPECT_EQ(p.host().desktop_clipboard(), "abcX");
        EXPECT_EQ(p.host().clipboard_writes(), 1);
        EXPECT_FALSE(view_changed());
        // A second outside copy, some time later, is merged and written back as the first.
        p.host().advance(600);
        p.host().set_desktop_clipboard("Y");
    });
    p.then([&] {
        EXPECT_EQ(view_text(), "abcXY");
        EXPECT_EQ(client->saves(), 2);
        EXPECT_EQ(p.host().desktop_clipboard(), "abcXY");
        EXPECT_EQ(p.host().clipboard_writes(), 2);
    });
    p.then_close();
    EXPECT_EQ(p.run(), 0);
    EXPECT_EQ(p.host().idle_steps_left(), 0u);
}

// The pane's own guard holds even where the clipboard announces the write-back again.
TEST_F(AutomaticUpdate, WriteBackAnnouncedAgainIsNotMerged) {
    ProgramRun p(folder_.file("user-profile.ini"));
    std::optional<SaveCommandClient> client;
    p.then([&] {
        client.emplace(hwndClient, Echo::AnnounceAgain);
        set_view_text("abc", 3, 3);
        lClipMode = CLIPMODE_APPEND;
        lUpdateMode = UPDATEMODE_AUTO;
        p.host().set_desktop_clipboard("X");
    });
    p.then([&] {
        EXPECT_EQ(view_text(), "abcX");
        EXPECT_EQ(client->saves(), 1);
        EXPECT_EQ(p.host().desktop_clipboard(), "abcX");
    });
    p.then_close();
    EXPECT_EQ(p.run(), 0);
}

// Another program answers each of our writes with one of its own: a second Corvane in automatic
// update, which marks its write-back, or a tool that echoes what it is given. Its answer is not
// merged and never written back, so the two never answer each other without end.
struct PeerCase {
    const char* name;
    LONG mode;
    // What the peer writes, from our write it saw and its own text so far (its view).
    std::string (*answer)(const std::string& ours, std::string& its_view);
    pm::ClipboardWriteKind kind; // Automatic: the answer carries the automatic-write marker
    pm::Millis delay;            // how long the peer takes to answer
    const char* view;            // our view at the end
};

std::ostream& operator<<(std::ostream& os, const PeerCase& c) {
    return os << c.name;
}

class AnsweringPeer : public AutomaticUpdate, public ::testing::WithParamInterface<PeerCase> {};

TEST_P(AnsweringPeer, IsMergedAtMostOnceAndNeverWrittenBack) {
    const PeerCase& c = GetParam();
    ProgramRun p(folder_.file("user-profile.ini"));
    std::optional<SaveCommandClient> client;
    std::string peer_view = "peer";
    int seen = 0;
    int answers = 0;
    p.then([&] {
        client.emplace(hwndClient);
        set_view_text("abc", 3, 3);
        lClipMode = c.mode;
        lUpdateMode = UPDATEMODE_AUTO;
        p.host().set_desktop_clipboard("X");
    });
    // Up to ten rounds: each time we wrote, the peer answers.
    for (int round = 0; round < 10; ++round) {
        p.then([&] {
            if (p.host().clipboard_writes() == seen)
                return;
            seen = p.host().clipboard_writes();
            ++answers;
            p.host().advance(c.delay);
            p.host().set_desktop_clipboard(c.answer(*p.host().desktop_clipboard(), peer_view),
                                           c.kind);
        });
    }
    std::string view_at_end;
    p.then([&] { view_at_end = view_text(); });
    p.then_close();
    EXPECT_EQ(p.run(), 0);
    EXPECT_EQ(client->saves(), 1) << "one write-back for the one outside change";
    EXPECT_EQ(p.host().clipboard_writes(), 1);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(view_at_end.size(), std::string(c.view).size()) << "the text stays bounded";
    EXPECT_EQ(view_at_end.substr(0, 40), c.view);
    EXPECT_EQ(p.host().clipboard_write_kinds(),
              std::vector<pm::ClipboardWriteKind>{pm::ClipboardWriteKind::Automatic})
        << "the write-back carries the marker";
}

// A second Corvane in automatic update merges our write into its view and writes the view back.
std::string second_program_appending(const std::string& ours, std::string& its_view) {
    return its_view += ours;
}
std::string second_program_prepending(const std::string& ours, std::string& its_view) {
    return its_view = ours + its_view;
}
std::string echo(const std::string& ours, std::string&) {
    return ours;
}

INSTANTIATE_TEST_SUITE_P(
    Peers, AnsweringPeer,
    ::testing::Values(PeerCase{"SecondProgramInAppend", CLIPMODE_APPEND, second_program_appending,
                               pm::ClipboardWriteKind::Automatic, pm::Millis{20}, "abcX"},
                      PeerCase{"SecondProgramInPrepend", CLIPMODE_PREPEND,
                               second_program_prepending, pm::ClipboardWriteKind::Automatic,
                               pm::Millis{20}, "Xabc"},
                      PeerCase{"SecondProgramAfterTwoSeconds", CLIPMODE_APPEND,
                               second_program_appending, pm::ClipboardWriteKind::Automatic,
                               pm::Millis{2000}, "abcX"},
                      PeerCase{"EchoAtOnce", CLIPMODE_APPEND, echo,
                               pm::ClipboardWriteKind::Ordinary, pm::Millis{0}, "abcX"},
                      PeerCase{"EchoWithin100ms", CLIPMODE_APPEND, echo,
                               pm::ClipboardWriteKind::Ordinary, pm::Millis{100}, "abcX"},
                      PeerCase{"EchoWithinASecond", CLIPMODE_PREPEND, echo,
                               pm::ClipboardWriteKind::Ordinary, pm::Millis{990}, "Xabc"}),
    [](const ::testing::TestParamInfo<PeerCase>& info) { return std::string(info.param.name); });

// In User update the program's own plain-text writes are merged like any change (the slot
// switch fills the view that way), and nothing is written back.
TEST_F(AutomaticUpdate, UserUpdateMergesTheProgramsOwnWriteWithoutWritingBack) {
    ProgramRun p(folder_.file("user-profile.ini"));
    std::optional<SaveCommandClient> client;
    p.then([&] {
        client.emplace(hwndClient);
        set_view_text("abc", 3, 3);
        lClipMode = CLIPMODE_APPEND;
        write_clipboard_text("Z");
        EXPECT_EQ(view_text(), "abcZ") << "announced before WinCloseClipbrd returns";
    });
    p.then([&] {
        EXPECT_EQ(view_text(), "abcZ");
        EXPECT_EQ(client->saves(), 0);
        EXPECT_EQ(p.host().desktop_clipboard(), "Z");
    });
    p.then_close();
    EXPECT_EQ(p.run(), 0);
}

} // namespace
} // namespace corvane::test
