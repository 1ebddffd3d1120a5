// The mailbox between pm's thread and an agent's: what a write of ours replaces is let go on
// the agent's side, and a CF_TEXT write becomes the desktop's form there.
#include "cliptext/agent_mailbox.h"

#include "base/utf8.h"

#include <gtest/gtest.h>

#include <memory>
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
    EXPECT_FALSE(held.write.expired());
    EXPECT_EQ(mailbox.current(), nullptr) << "the text read is no longer on the clipboard";

    const AgentMailbox::Commands commands = mailbox.take_commands();
    EXPECT_TRUE(held.read.expired());
    EXPECT_TRUE(held.write.expired());
    ASSERT_NE(commands.write, nullptr);
    EXPECT_EQ(*commands.write, utf8::normalize(cf_text, utf8::LineEnd::Lf));
    EXPECT_EQ(commands.kind, ClipboardWriteKind::Automatic);
    EXPECT_EQ(mailbox.current(), commands.write);
    EXPECT_EQ(mailbox.take_commands().write, nullptr) << "a write is taken once";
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
