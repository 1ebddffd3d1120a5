// Misbehaving owners give a clear outcome, never a hang or a partial text.
#include "clipboard_fixture.h"

#include <signal.h>

namespace corvane::test {
namespace {

enum class Outcome {
    NothingQueued, // the owner said nothing usable: what we knew stands
    NoText,        // a change without text is queued: the clipboard holds no text now
};

struct BadOwnerCase {
    const char* mode;
    Outcome outcome;
};

// Names the case in ctest's listing instead of dumping its bytes.
void PrintTo(const BadOwnerCase& c, std::ostream* out) {
    *out << c.mode;
}

class BadOwner : public X11ClipTest, public ::testing::WithParamInterface<BadOwnerCase> {};

TEST_P(BadOwner, GivesAClearOutcomeAndTheAgentCarriesOn) {
    AgentHarness& agent = start_agent();
    agent.agent().set_text("ours");
    ASSERT_TRUE(wait_agent_owns());

    std::optional<ChildProcess> owner = spawn_helper({CORVANE_FAKE_OWNER, GetParam().mode});
    ASSERT_TRUE(owner);
    ASSERT_EQ(owner->read_line(kPatience), "ready");

    if (GetParam().outcome == Outcome::NoText) {
        const std::optional<pm::x11::ClipboardChange> change = agent.wait_change(kPatience);
        ASSERT_TRUE(change);
        EXPECT_EQ(change->text, nullptr);
        EXPECT_EQ(agent.agent().current_text(), std::nullopt);
    } else {
        // Long enough for the agent's timeout to pass: nothing may be queued, ever. The same
        // wait sees a change when another owner makes one.
        EXPECT_FALSE(agent.wait_change(3 * kAgentTimeout));
        EXPECT_EQ(agent.agent().current_text(), "ours");
        ASSERT_TRUE(xclip_write(*x_, "theirs"));
        const std::optional<pm::x11::ClipboardChange> theirs = agent.wait_change(3 * kAgentTimeout);
        ASSERT_TRUE(theirs && theirs->text);
        EXPECT_EQ(*theirs->text, "theirs");
    }

    agent.agent().set_text("ours again");
    ASSERT_TRUE(wait_agent_owns());
    const ProcessOutput read = xclip_read(*x_);
    EXPECT_EQ(read.out, "ours again");
    EXPECT_FALSE(agent.agent().take_change());
}

INSTANTIATE_TEST_SUITE_P(Modes, BadOwner,
                         ::testing::Values(BadOwnerCase{"silent", Outcome::NothingQueued},
                                           BadOwnerCase{"stall-incr", Outcome::NothingQueued},
                                           BadOwnerCase{"garbage", Outcome::NoText},
                                           // Its text never came: the one we knew goes back.
                                           BadOwnerCase{"die-incr", Outcome::NothingQueued}),
                         [](const auto& info) {
                             std::string name = info.param.mode;
                             std::erase(name, '-');
                             return name;
                         });

TEST_F(X11ClipTest, ASilentOwnerDoesNotHoldUpOurNextWrite) {
    AgentHarness& agent = start_agent();
    std::optional<ChildProcess> owner = spawn_helper({CORVANE_FAKE_OWNER, "silent"});
    ASSERT_TRUE(owner);
    ASSERT_EQ(owner->read_line(kPatience), "ready");
    // The agent is waiting on the silent owner right now; our write must not wait for that.
    agent.agent().set_text("mine");
    ASSERT_TRUE(wait_agent_owns());
    EXPECT_EQ(xclip_read(*x_).out, "mine");
    // Neither the silent owner's change nor our own write comes back as a change; the same wait
    // sees the next owner's.
    EXPECT_FALSE(agent.wait_change(2 * kAgentTimeout));
    ASSERT_TRUE(xclip_write(*x_, "theirs"));
    const std::optional<pm::x11::ClipboardChange> theirs = agent.wait_change(2 * kAgentTimeout);
    ASSERT_TRUE(theirs && theirs->text);
    EXPECT_EQ(*theirs->text, "theirs");
}

TEST_F(X11ClipTest, ANewerOwnerSupersedesAStalledRead) {
    AgentHarness& agent = start_agent();
    std::optional<ChildProcess> owner = spawn_helper({CORVANE_FAKE_OWNER, "stall-incr"});
    ASSERT_TRUE(owner);
    ASSERT_EQ(owner->read_line(kPatience), "ready");
    ASSERT_TRUE(xclip_write(*x_, "newer"));
    // Whether the stalled read was cut short or had already timed out, only "newer" arrives,
    // never the stalled owner's first chunk.
    const std::optional<pm::x11::ClipboardChange> change = agent.wait_change(kPatience);
    ASSERT_TRUE(change && change->text);
    EXPECT_EQ(*change->text, "newer");
    EXPECT_FALSE(agent.agent().take_change());
}

// Its text stays on the clipboard, served by the agent and marked as no new copy; nothing new
// reaches the program, whose view already shows that text.
TEST_F(X11ClipTest, AnOwnerThatQuitsLeavesItsTextOnTheClipboard) {
    AgentHarness& agent = start_agent();
    std::optional<ChildProcess> owner = spawn_helper({CORVANE_FAKE_OWNER, "rich"});
    ASSERT_TRUE(owner);
    ASSERT_EQ(owner->read_line(kPatience), "ready");
    const std::optional<pm::x11::ClipboardChange> change = agent.wait_change(kPatience);
    ASSERT_TRUE(change && change->text);
    EXPECT_EQ(*change->text, "rich copy");
    EXPECT_FALSE(change->automatic_write);

    owner->terminate(SIGKILL);
    ASSERT_TRUE(wait_agent_owns());
    EXPECT_EQ(xclip_read(*x_).out, "rich copy");
    EXPECT_NE(xclip_read(*x_, "TARGETS").out.find("application/x-corvane-automatic-write"),
              std::string::npos);
    EXPECT_FALSE(agent.agent().take_change());
}

// An owner with nothing we could read leaves nothing to keep: the clipboard stays without owner
// until another program takes it, and that one is read as ever.
TEST_F(X11ClipTest, AnUnreadOwnerThatQuitsLeavesNoOwner) {
    AgentHarness& agent = start_agent();
    std::optional<ChildProcess> owner = spawn_helper({CORVANE_FAKE_OWNER, "silent"});
    ASSERT_TRUE(owner);
    ASSERT_EQ(owner->read_line(kPatience), "ready");
    owner->terminate(SIGKILL);
    ASSERT_TRUE(xclip_write(*x_, "next"));
    const std::optional<pm::x11::ClipboardChange> change = agent.wait_change(kPatience);
    ASSERT_TRUE(change && change->text);
    EXPECT_EQ(*change->text, "next") << "no empty change, and no text of ours, before it";
    EXPECT_EQ(xclip_read(*x_).out, "next");
}

} // namespace
} // namespace corvane::test
