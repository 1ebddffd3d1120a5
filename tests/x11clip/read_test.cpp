// Reading other programs' clipboard texts: xclip writes, the agent queues each change once.
#include "clipboard_fixture.h"

#include "base/utf8.h"

#include <memory>
#include <string>

namespace corvane::test {
namespace {

using namespace std::string_literals;

// Sizes from the small everyday copy to texts that need INCR many times over.
constexpr std::size_t kSizes[] = {10, 5'000'000, 50'000'000};

class ReadFromXclip : public X11ClipTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(ReadFromXclip, QueuesTheWholeTextExactlyOnce) {
    AgentHarness& agent = start_agent();
    const std::string text = test_text(GetParam(), 7);
    ASSERT_TRUE(xclip_write(*x_, text));
    std::optional<pm::x11::ClipboardChange> change = agent.wait_change(kPatience);
    ASSERT_TRUE(change && change->text);
    EXPECT_TRUE(same_bytes(text, *change->text));
    EXPECT_TRUE(same_bytes(text, agent.agent().current_text().value_or("")));

    // A duplicate of the first change would be queued before the second one.
    ASSERT_TRUE(xclip_write(*x_, "second"));
    change = agent.wait_change(kPatience);
    ASSERT_TRUE(change && change->text);
    EXPECT_EQ(*change->text, "second");
    EXPECT_EQ(agent.wakes(), 2);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReadFromXclip, ::testing::ValuesIn(kSizes));

// The last text read is kept to put back when its owner goes without a successor; once our own
// write has replaced it, the agent lets go of it (its buffer may be hundreds of megabytes).
TEST_F(X11ClipTest, OurWriteLetsGoOfTheTextReadBefore) {
    AgentHarness& agent = start_agent();
    ASSERT_TRUE(xclip_write(*x_, "theirs"));
    std::optional<pm::x11::ClipboardChange> change = agent.wait_change(kPatience);
    ASSERT_TRUE(change && change->text);
    const std::weak_ptr<const std::string> theirs = change->text;
    change.reset();
    EXPECT_FALSE(theirs.expired()) << "the agent keeps what it read";
    agent.agent().set_text(pm::OutgoingText::of("ours\r\n"), pm::ClipboardWriteKind::Ordinary);
    ASSERT_TRUE(wait_agent_owns());
    EXPECT_TRUE(theirs.expired());
}

TEST_F(X11ClipTest, OurOwnWriteIsNeverQueued) {
    AgentHarness& agent = start_agent();
    agent.agent().set_text("ours");
    ASSERT_TRUE(wait_agent_owns());
    EXPECT_EQ(agent.agent().current_text(), "ours");

    ASSERT_TRUE(xclip_write(*x_, "theirs"));
    const std::optional<pm::x11::ClipboardChange> change = agent.wait_change(kPatience);
    ASSERT_TRUE(change && change->text);
    EXPECT_EQ(*change->text, "theirs");
    EXPECT_EQ(agent.wakes(), 1);
    EXPECT_FALSE(agent.agent().take_change());
}

// Another agent's automatic write carries the marker target beside its text, an ordinary write
// does not; the reader tells the two apart, and an owner that answers every target with its
// text (xclip) is no marked one.
TEST_F(X11ClipTest, TheAutomaticWriteMarkerIsOfferedAndRead) {
    AgentHarness& agent = start_agent();
    AgentHarness other(x_->display(), {kAgentTimeout, pm::cliptext::ExitHandoff::DropText});
    ASSERT_TRUE(other.started()) << other.error();
    struct Case {
        const char* text;
        pm::ClipboardWriteKind kind;
        bool marked;
    };
    const Case cases[] = {
        {"written back", pm::ClipboardWriteKind::Automatic, true},
        {"copied", pm::ClipboardWriteKind::Ordinary, false},
        {"written back again", pm::ClipboardWriteKind::Automatic, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        other.agent().set_text(c.text, c.kind);
        const std::optional<pm::x11::ClipboardChange> change = agent.wait_change(kPatience);
        ASSERT_TRUE(change && change->text);
        EXPECT_EQ(*change->text, c.text);
        EXPECT_EQ(change->automatic_write, c.marked);
        const std::string targets = xclip_read(*x_, "TARGETS").out;
        EXPECT_EQ(targets.find("application/x-corvane-automatic-write") != std::string::npos,
                  c.marked)
            << targets;
    }
    ASSERT_TRUE(xclip_write(*x_, "from xclip"));
    const std::optional<pm::x11::ClipboardChange> change = agent.wait_change(kPatience);
    ASSERT_TRUE(change && change->text);
    EXPECT_EQ(*change->text, "from xclip");
    EXPECT_FALSE(change->automatic_write);
}

// The text that an agent hands to the keeper on exit has been on the clipboard already: another
// agent sees the keeper take it as marked, no new copy.
TEST_F(X11ClipTest, TheTextHandedOnAtExitIsMarked) {
    AgentHarness other(x_->display(), {kAgentTimeout, pm::cliptext::ExitHandoff::DropText});
    ASSERT_TRUE(other.started()) << other.error();
    AgentHarness& leaving = start_agent(pm::cliptext::ExitHandoff::KeepText);
    leaving.agent().set_text("kept");
    std::optional<pm::x11::ClipboardChange> change = other.wait_change(kPatience);
    ASSERT_TRUE(change && change->text);
    EXPECT_EQ(*change->text, "kept");
    EXPECT_FALSE(change->automatic_write);
    harness_->stop();
    change = other.wait_change(kPatience);
    ASSERT_TRUE(change && change->text);
    EXPECT_EQ(*change->text, "kept");
    EXPECT_TRUE(change->automatic_write) << "the keeper's copy";
    EXPECT_TRUE(kill_clipboard_keeper(*watcher_));
}

// In the CR LF form the agent converts while the chunks come: the text is the whole text
// converted at once, wherever the owner's chunks cut a CR LF or a character, and a Latin-1 text
// is converted from Latin-1 first.
TEST_F(X11ClipTest, CrLfFormIsTheWholeTextConverted) {
    struct Case {
        const char* target;
        std::string offered;
        std::string read;
    };
    std::string large = test_text(5'000'000, 11);
    for (std::size_t at = 1; at < large.size(); at += 99'991)
        large.insert(at, at % 2 ? "\r\r\n" : "\xE2\x82");
    large += "\xF0\x9F";
    const Case cases[] = {
        {"UTF8_STRING", large,
         pm::utf8::normalize(large, pm::utf8::LineEnd::CrLf, pm::utf8::NulByte::Symbol)},
        {"STRING", "caf\xe9\n\0\r"s, "caf\xc3\xa9\r\n\xE2\x90\x80\r\n"},
    };
    AgentHarness& agent = start_agent(pm::x11::ExitHandoff::DropText, pm::x11::TextForm::CrLf);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ASSERT_TRUE(xclip_write(*x_, c.offered, c.target));
        const std::optional<pm::x11::ClipboardChange> change = agent.wait_change(kPatience);
        ASSERT_TRUE(change && change->text);
        EXPECT_TRUE(same_bytes(c.read, *change->text));
    }
}

TEST_F(X11ClipTest, TextOnTheClipboardAtStartIsTheFirstChange) {
    ASSERT_TRUE(xclip_write(*x_, "already there"));
    ASSERT_TRUE(watcher_->wait_until_owned(kPatience));
    AgentHarness& agent = start_agent();
    const std::optional<pm::x11::ClipboardChange> change = agent.wait_change(kPatience);
    ASSERT_TRUE(change && change->text);
    EXPECT_EQ(*change->text, "already there");
}

TEST_F(X11ClipTest, FallsBackFromUtf8StringToOtherTextTargets) {
    struct Case {
        const char* target; // the only text target xclip offers
        std::string offered;
        std::optional<std::string> read;
    };
    const Case cases[] = {
        {"UTF8_STRING", "caf\xc3\xa9\0!"s, "caf\xc3\xa9\0!"s},
        {"text/plain;charset=utf-8", "\xe2\x82\xac 5", "\xe2\x82\xac 5"},
        {"STRING", "caf\xe9 \xb5", "caf\xc3\xa9 \xc2\xb5"},
        {"image/png", "\x89PNG", std::nullopt},
    };
    AgentHarness& agent = start_agent();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        ASSERT_TRUE(xclip_write(*x_, c.offered, c.target));
        const std::optional<pm::x11::ClipboardChange> change = agent.wait_change(kPatience);
        ASSERT_TRUE(change);
        EXPECT_EQ(change->text ? std::optional(*change->text) : std::nullopt, c.read);
        EXPECT_EQ(agent.agent().current_text(), c.read);
    }
}

TEST_F(X11ClipTest, SetTextDropsChangesStillQueued) {
    AgentHarness& agent = start_agent();
    ASSERT_TRUE(xclip_write(*x_, "older"));
    ASSERT_TRUE(agent.wait_for_wakes(1, kPatience));
    agent.agent().set_text("newest");
    EXPECT_FALSE(agent.agent().take_change());
    EXPECT_EQ(agent.agent().current_text(), "newest");
}

} // namespace
} // namespace corvane::test
