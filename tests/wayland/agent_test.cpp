// The Wayland clipboard agent on a real compositor, with wl-copy and wl-paste as the other
// programs.
#include "wayland_fixture.h"

#include "wayland/keeper_program.h"

#include "base/utf8.h"

#include <cctype>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <thread>

namespace corvane::test {
namespace {

using pm::cliptext::ClipboardChange;
using pm::cliptext::ExitHandoff;
using pm::cliptext::TextForm;

struct TextCase {
    const char* name;
    std::string text;
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<TextCase> texts() {
    return {
        {"Ascii", "plain text, nothing more"},
        {"Cjk", "\xe4\xb8\xad\xe6\x96\x87\xe3\x81\xab\xe3\x81\xbb\xe3\x82\x93\xe3\x81\x94"
                "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4"},
        {"Emoji",
         "\xf0\x9f\x98\x80 \xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd \xf0\x9f\x87\xa9\xf0\x9f\x87\xaa"},
        {"LinesAndNuls", std::string("one\ntwo\r\nthree\0four", 19)},
        {"FiveMegabytes", test_text(5'000'000, 5)},
        {"FiftyMegabytes", test_text(50'000'000, 50)},
    };
}

std::string case_name(const ::testing::TestParamInfo<TextCase>& info) {
    return info.param.name;
}

class Texts : public WaylandClipTest, public ::testing::WithParamInterface<TextCase> {};

// Another program's copy reaches us whole, whichever window has the focus (there is none here).
TEST_P(Texts, ACopyOfAnotherProgramIsAnnouncedWhole) {
    WaylandHarness& agent = start_agent();
    ASSERT_TRUE(wl_copy(*sway_, GetParam().text));
    EXPECT_TRUE(same_bytes(GetParam().text, next_text(agent)));
    EXPECT_EQ(agent.agent().current_text(), GetParam().text);
}

// Our write is read back byte for byte as every text type we offer, and never comes back to us.
TEST_P(Texts, OurWriteIsReadBackByteForByte) {
    WaylandHarness& agent = start_agent();
    agent.agent().set_text(GetParam().text);
    ASSERT_TRUE(wait_until_selection_is(GetParam().text));
    for (const char* type : {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT"}) {
        const ProcessOutput read = wl_paste(*sway_, type);
        EXPECT_EQ(read.exit_code, 0) << type;
        EXPECT_TRUE(same_bytes(GetParam().text, read.out)) << type;
    }
    EXPECT_FALSE(agent.agent().take_change());
}

INSTANTIATE_TEST_SUITE_P(Kinds, Texts, ::testing::ValuesIn(texts()), case_name);

// Our CF_TEXT as pm hands it over is served in the desktop's form, byte for byte what the
// normaliser makes of it, and let go of once another program has the selection.
TEST_F(WaylandClipTest, ACfTextWriteIsServedInTheDesktopsForm) {
    WaylandHarness& agent = start_agent();
    const std::string cf_text = "one\r\ntwo\rthree\nf\xC3\xA9 \xFF\r\n";
    const std::string desktop = pm::utf8::normalize(cf_text, pm::utf8::LineEnd::Lf);
    pm::OutgoingText text = pm::OutgoingText::of(cf_text);
    const std::weak_ptr<const void> kept = text.keeper;
    agent.agent().set_text(std::move(text), pm::ClipboardWriteKind::Ordinary);
    ASSERT_TRUE(wait_until_selection_is(desktop));
    EXPECT_TRUE(same_bytes(desktop, wl_paste(*sway_, "text/plain;charset=utf-8").out));
    EXPECT_FALSE(kept.expired());
    ASSERT_TRUE(wl_copy(*sway_, "theirs"));
    EXPECT_EQ(next_text(agent), "theirs");
    EXPECT_TRUE(kept.expired());
}

// The owner's bytes become CF_TEXT's form as they come: CR LF line ends, each invalid part
// U+FFFD, each NUL U+2400, exactly as on X11.
TEST_F(WaylandClipTest, TheCrLfFormRepairsWhatItReads) {
    WaylandHarness& agent = start_agent(ExitHandoff::DropText, TextForm::CrLf);
    ASSERT_TRUE(wl_copy(*sway_, std::string("a\xff"
                                            "b\nc\r\nd\0e",
                                            10)));
    EXPECT_EQ(next_text(agent), "a\xef\xbf\xbd"
                                "b\r\nc\r\nd\xe2\x90\x80"
                                "e");
}

struct TypeCase {
    const char* mode;     // of the fake owner
    const char* expected; // the text we read; nullptr: announced as no text
};

void PrintTo(const TypeCase& c, std::ostream* out) {
    *out << c.mode;
}

class Types : public WaylandClipTest, public ::testing::WithParamInterface<TypeCase> {};

// Of the types on offer the first in our order is read (UTF-8 before plain, STRING as
// Latin-1); an offer without text is announced as no text.
TEST_P(Types, TheBestTextTypeIsReadOrNoneAnnounced) {
    WaylandHarness& agent = start_agent();
    agent.agent().set_text("ours");
    // The owner's selection must come after ours, or ours would replace it.
    ASSERT_TRUE(wait_until_selection_is("ours"));
    std::optional<ChildProcess> owner = spawn_helper({CORVANE_WL_FAKE_OWNER, GetParam().mode});
    ASSERT_TRUE(owner);
    ASSERT_TRUE(owner_ready_and_asked(*owner, 0));
    const std::optional<ClipboardChange> change = agent.wait_change(kPatience);
    ASSERT_TRUE(change);
    if (!GetParam().expected) {
        EXPECT_EQ(change->text, nullptr);
        EXPECT_EQ(agent.agent().current_text(), std::nullopt);
        return;
    }
    ASSERT_TRUE(change->text);
    EXPECT_EQ(*change->text, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Offers, Types,
                         ::testing::Values(TypeCase{"each-type", "UTF8_STRING"},
                                           TypeCase{"latin1", "caf\xc3\xa9"},
                                           TypeCase{"image", nullptr}),
                         [](const auto& info) {
                             std::string name = info.param.mode;
                             std::erase(name, '-');
                             return name;
                         });

TEST_F(WaylandClipTest, AnEmptiedSelectionIsAnnouncedAsNoText) {
    WaylandHarness& agent = start_agent();
    ASSERT_TRUE(wl_copy(*sway_, "something"));
    EXPECT_EQ(next_text(agent), "something");
    ASSERT_TRUE(wl_clear(*sway_));
    const std::optional<ClipboardChange> change = agent.wait_change(kPatience);
    ASSERT_TRUE(change);
    EXPECT_EQ(change->text, nullptr);
}

// STRING is served as ISO 8859-1, as on X11, where the programs that ask for it come from.
TEST_F(WaylandClipTest, OurWriteIsServedAsLatin1ForString) {
    WaylandHarness& agent = start_agent();
    agent.agent().set_text("caf\xc3\xa9 \xe2\x82\xac");
    ASSERT_TRUE(wait_until_selection_is("caf\xc3\xa9 \xe2\x82\xac"));
    EXPECT_EQ(wl_paste(*sway_, "STRING").out, "caf\xe9 ?");
}

// A write-back of Automatic update carries the marker beside the text types, an ordinary write
// does not, and another Corvane hears which it was.
TEST_F(WaylandClipTest, AnAutomaticWriteCarriesTheMarker) {
    WaylandHarness& other = start_agent();
    WaylandHarness ours(sway_->socket(), {kAgentTimeout, ExitHandoff::DropText, TextForm::AsSent});
    ASSERT_TRUE(ours.started()) << ours.error();
    const std::string marker = "application/x-corvane-automatic-write";

    ours.agent().set_text("by hand", pm::ClipboardWriteKind::Ordinary);
    std::optional<ClipboardChange> change = other.wait_change(kPatience);
    ASSERT_TRUE(change && change->text);
    EXPECT_EQ(*change->text, "by hand");
    EXPECT_FALSE(change->automatic_write);
    EXPECT_EQ(wl_paste_types(*sway_).out.find(marker), std::string::npos);

    ours.agent().set_text("written back", pm::ClipboardWriteKind::Automatic);
    change = other.wait_change(kPatience);
    ASSERT_TRUE(change && change->text);
    EXPECT_EQ(*change->text, "written back");
    EXPECT_TRUE(change->automatic_write);
    const std::string types = wl_paste_types(*sway_).out;
    EXPECT_NE(types.find(marker), std::string::npos) << types;
    EXPECT_NE(types.find("text/plain;charset=utf-8"), std::string::npos) << types;
}

class HostileOwner : public WaylandClipTest, public ::testing::WithParamInterface<const char*> {};

std::string mode_name(const ::testing::TestParamInfo<const char*>& info) {
    return info.param;
}

// While the agent reads from an owner that never writes, stalls, trickles forever or floods
// us, the next good copy still arrives, and no partial text is ever announced: the first
// change is the good copy, or (flood) the owner's whole text; our writes are served after it.
TEST_P(HostileOwner, DoesNotKeepTheNextCopyAway) {
    WaylandHarness& agent = start_agent();
    std::optional<ChildProcess> owner = spawn_helper({CORVANE_WL_FAKE_OWNER, GetParam()});
    ASSERT_TRUE(owner);
    ASSERT_TRUE(owner_ready_and_asked(*owner, 1)) << "the agent did not read the owner";
    ASSERT_TRUE(wl_copy(*sway_, "the next good copy"));
    std::optional<ClipboardChange> change = agent.wait_change(kPatience);
    ASSERT_TRUE(change && change->text);
    if (change->text->starts_with('f')) {
        EXPECT_EQ(change->text->size(), std::size_t{200} << 20) << "a partial text";
        EXPECT_EQ(std::string_view(*change->text).find_first_not_of('f'), std::string::npos);
        change = agent.wait_change(kPatience);
        ASSERT_TRUE(change && change->text);
    }
    EXPECT_TRUE(same_bytes("the next good copy", *change->text));
    agent.agent().set_text("mine");
    ASSERT_TRUE(wait_until_selection_is("mine"));
    EXPECT_EQ(wl_paste(*sway_).out, "mine");
    EXPECT_FALSE(agent.agent().take_change());
}

INSTANTIATE_TEST_SUITE_P(Modes, HostileOwner,
                         ::testing::Values("silent", "stall", "trickle", "flood"), mode_name);

class QuietOwner : public WaylandClipTest, public ::testing::WithParamInterface<const char*> {};

// An owner that goes quiet is given up after the timeout: nothing is announced, and the next
// copy is read as usual.
TEST_P(QuietOwner, IsGivenUpOnWithoutAnnouncement) {
    WaylandHarness& agent = start_agent();
    std::optional<ChildProcess> owner = spawn_helper({CORVANE_WL_FAKE_OWNER, GetParam()});
    ASSERT_TRUE(owner);
    ASSERT_TRUE(owner_ready_and_asked(*owner, 1));
    // The owner still holds the selection; once the agent's timeout has passed, the next copy
    // is the first change: nothing of the quiet owner's ever came out.
    EXPECT_FALSE(agent.wait_change(3 * kAgentTimeout));
    ASSERT_TRUE(wl_copy(*sway_, "after the quiet one"));
    EXPECT_EQ(next_text(agent), "after the quiet one");
}

INSTANTIATE_TEST_SUITE_P(Modes, QuietOwner, ::testing::Values("silent", "stall"), mode_name);

// A reader that stops reading a large text is dropped after the timeout, while other readers
// are served meanwhile: the agent, with nothing left to serve, then ends at once.
TEST_F(WaylandClipTest, AReaderThatStopsReadingIsDropped) {
    WaylandHarness& agent = start_agent();
    const std::string text = test_text(20'000'000, 3);
    agent.agent().set_text(text);
    ASSERT_TRUE(wait_until_selection_is(text));
    // wl-paste blocks on its stdout, which nobody reads, and stops taking our pipe's bytes.
    SpawnOptions options;
    options.argv = {"wl-paste", "--no-newline"};
    options.env = sway_->client_env();
    options.out = ChildStdout::Pipe;
    std::string error;
    std::optional<ChildProcess> stalled = ChildProcess::spawn(options, error);
    ASSERT_TRUE(stalled) << error;
    EXPECT_TRUE(same_bytes(text, wl_paste(*sway_).out));
    auto stopped = std::async(std::launch::async, [&] { agent.stop(); });
    EXPECT_EQ(stopped.wait_for(kPatience), std::future_status::ready)
        << "the agent waited for the stalled reader";
}

// Our text stays on the clipboard after the agent is gone, served by the keeper until another
// program copies.
TEST_F(WaylandClipTest, OurTextOutlivesTheAgent) {
    WaylandHarness& agent = start_agent(ExitHandoff::KeepText);
    const std::string text = test_text(3'000'000, 9);
    agent.agent().set_text(text);
    ASSERT_TRUE(wait_until_selection_is(text));
    ASSERT_TRUE(same_bytes(text, wl_paste(*sway_).out));
    agent.stop();
    EXPECT_TRUE(same_bytes(text, wl_paste(*sway_).out));
    ASSERT_TRUE(wl_copy(*sway_, "another program's"));
    EXPECT_EQ(wl_paste(*sway_).out, "another program's");
}

// The text that the agent hands to the keeper on exit has been on the clipboard already:
// another agent sees the keeper take it as marked, no new copy.
TEST_F(WaylandClipTest, TheTextHandedOnAtExitIsMarked) {
    WaylandHarness other(sway_->socket(), {kAgentTimeout, ExitHandoff::DropText, TextForm::AsSent});
    ASSERT_TRUE(other.started()) << other.error();
    WaylandHarness& leaving = start_agent(ExitHandoff::KeepText);
    leaving.agent().set_text("kept");
    std::optional<ClipboardChange> change = other.wait_change(kPatience);
    ASSERT_TRUE(change && change->text);
    EXPECT_EQ(*change->text, "kept");
    EXPECT_FALSE(change->automatic_write);
    leaving.stop();
    change = other.wait_change(kPatience);
    ASSERT_TRUE(change && change->text) << "the keeper took nothing over";
    EXPECT_EQ(*change->text, "kept");
    EXPECT_TRUE(change->automatic_write) << "the keeper's copy";
}

// True once no process of this name (as the kernel keeps it, 15 characters) is left.
bool wait_until_gone(std::string_view name, Millis timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const std::string kept(name.substr(0, 15));
    for (;;) {
        bool found = false;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
            const std::string pid = entry.path().filename().string();
            if (std::isdigit(static_cast<unsigned char>(pid[0])) &&
                process_name(std::stoi(pid)) == kept && process_running(std::stoi(pid))) {
                found = true;
                break;
            }
        }
        if (!found) {
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(Millis(20));
    }
}

// The keeper takes over only while the selection is still the text it was given: a copy that
// another program made meanwhile stays.
TEST_F(WaylandClipTest, TheKeeperLeavesANewerCopyAlone) {
    WaylandHarness& agent = start_agent();
    const std::optional<std::filesystem::path> keeper =
        pm::cliptext::find_keeper(pm::wl::kWaylandKeeper);
    ASSERT_TRUE(keeper);
    ASSERT_TRUE(wl_copy(*sway_, "newer"));
    EXPECT_EQ(next_text(agent), "newer");

    const pm::cliptext::KeeperLaunch older =
        pm::cliptext::launch_keeper(*keeper, {sway_->socket()}, "older");
    ASSERT_TRUE(older.ok()) << older.error;
    ASSERT_TRUE(wait_until_gone(pm::wl::kWaylandKeeper.name, kPatience));
    EXPECT_FALSE(agent.agent().take_change());
    EXPECT_EQ(wl_paste(*sway_).out, "newer");

    // Positive control: given the selection's own text, the keeper takes the selection over.
    const pm::cliptext::KeeperLaunch same =
        pm::cliptext::launch_keeper(*keeper, {sway_->socket()}, "newer");
    ASSERT_TRUE(same.ok()) << same.error;
    EXPECT_EQ(next_text(agent), "newer");
}

// A compositor that goes away is reported once, with a line that names it.
TEST_F(WaylandClipTest, ALostCompositorIsReported) {
    WaylandHarness& agent = start_agent();
    const int wakes = agent.wakes();
    sway_->kill();
    ASSERT_TRUE(agent.wait_for_wakes(wakes + 1, kPatience));
    const std::optional<std::string> loss = agent.agent().loss();
    ASSERT_TRUE(loss);
    EXPECT_NE(loss->find("Wayland compositor"), std::string::npos) << *loss;
}

} // namespace
} // namespace corvane::test
