// The mailbox between pm's thread and an agent's: what a write of ours replaces is let go on
// the agent's side, and a CF_TEXT write is served in the desktop's form.
#include "cliptext/agent_mailbox.h"

#include "base/utf8.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace pm::cliptext {
namespace {

struct Held {
    std::weak_ptr<const void> read;  // another program's text, as the agent read it
    std::weak_ptr<const void> write; // our CF_TEXT
};

// A mailbox that knows another program's text and has our CF_TEXT write posted after it.
Held read_then_write(AgentMailbox& mailbox, const std::string& cf_text) {
    auto theirs = std::make_shared<const std::string>("theirs");
    mailbox.publish({theirs, false}, mailbox.write_count());
    EXPECT_TRUE(mailbox.take_change());
    OutgoingText ours = OutgoingText::of(cf_text);
    Held held{theirs, ours.keeper};
    mailbox.post_write(std::move(ours), ClipboardWriteKind::Automatic);
    return held;
}

TEST(AgentMailbox, TheAgentLetsGoOfWhatOurWriteReplacedAndServesItsDesktopForm) {
    AgentMailbox mailbox(nullptr);
    const std::string cf_text = "a\r\nb\rc\xFF\r\n";
    const Held held = read_then_write(mailbox, cf_text);
    EXPECT_FALSE(held.read.expired()) << "not let go on pm's thread";
    EXPECT_EQ(mailbox.current(), nullptr) << "the text read is no longer on the clipboard";

    std::optional<AgentMailbox::Commands> commands = mailbox.take_commands();
    EXPECT_TRUE(held.read.expired());
    ASSERT_TRUE(commands->write);
    EXPECT_EQ(commands->kind, ClipboardWriteKind::Automatic);
    const std::string lf = utf8::normalize(cf_text, utf8::LineEnd::Lf);
    EXPECT_EQ(*commands->write.desktop_form(), lf);
    EXPECT_EQ(*commands->write.latin1(), "a\nb\nc?\n");
    EXPECT_FALSE(mailbox.take_commands().write) << "a write is taken once";
    EXPECT_FALSE(held.write.expired()) << "served from as long as it is owned";
    commands.reset();
    EXPECT_TRUE(held.write.expired());
}

// Without an agent to come for them, a write lets go of what it replaces at once.
TEST(AgentMailbox, AfterTheAgentStoppedAWriteLetsGoItself) {
    AgentMailbox mailbox(nullptr);
    mailbox.agent_stopped();
    const Held held = read_then_write(mailbox, "x");
    EXPECT_TRUE(held.read.expired());
    mailbox.post_write(OutgoingText::of("y"), ClipboardWriteKind::Ordinary);
    EXPECT_TRUE(held.write.expired());
}

} // namespace
} // namespace pm::cliptext
