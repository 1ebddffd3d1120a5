// What stays on the clipboard after the agent is gone: a clipboard manager's copy, else a keeper.
#include "clipboard_fixture.h"

#include "x11clip/keeper_launch.h"

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace corvane::test {
namespace {

// Checks who serves the clipboard once the agent has been destroyed, and how the keeper program is
// located and launched. Most cases follow one pattern: start an agent with a hand-off mode, give
// it a text, stop it, then ask the watcher for the owner's process and xclip for the text. Both
// are needed, since the text alone does not tell a keeper from a clipboard manager. The keeper is
// recognised by its process name, which the kernel cuts to 15 characters.
bool is_keeper(std::optional<pid_t> pid) {
    return pid && process_name(*pid) == std::string(pm::x11::kKeeperName).substr(0, 15);
}

// Whether a keeper started for `display` still runs: its command line names the display.
bool keeper_runs_for(const std::string& display) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream cmdline(entry.path() / "cmdline", std::ios::binary);
        std::string program, shown;
        if (!std::getline(cmdline, program, '\0') || !std::getline(cmdline, shown, '\0'))
            continue;
        const pid_t pid = static_cast<pid_t>(std::atoi(entry.path().filename().c_str()));
        if (shown == display && program.ends_with(pm::x11::kKeeperName) && process_running(pid))
            return true;
    }
    return false;
}

class KeeperHandoff : public X11ClipTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(KeeperHandoff, TheTextOutlivesTheAgentUntilAnotherProgramWrites) {
    AgentHarness& agent = start_agent(pm::x11::ExitHandoff::KeepText);
    const std::string text = test_text(GetParam(), 5);
    agent.agent().set_text(text);
    ASSERT_TRUE(wait_agent_owns());
    harness_->stop();

    // Asked without waiting: stop() is expected to return only when the hand-off is complete.
    const std::optional<pid_t> keeper = watcher_->owner_pid();
    ASSERT_TRUE(is_keeper(keeper)) << "the clipboard is not held by a keeper";
    const ProcessOutput read = xclip_read(*x_);
    ASSERT_EQ(read.exit_code, 0);
    EXPECT_TRUE(same_bytes(text, read.out));

    // Once another program writes, the keeper has nothing left to keep and ends.
    ASSERT_TRUE(xclip_write(*x_, "someone else"));
    // At most 600 rounds of 100 ms, which is 60 seconds, the same limit as kPatience.
    for (int i = 0; i < 600 && process_running(*keeper); ++i) {
        std::this_thread::sleep_for(Millis(100));
    }
    EXPECT_FALSE(process_running(*keeper));
    EXPECT_EQ(xclip_read(*x_).out, "someone else");
}

// A text that fits one property, and one so large that it has to travel in pieces.
INSTANTIATE_TEST_SUITE_P(Sizes, KeeperHandoff, ::testing::Values(10, 50'000'000));

TEST_F(X11ClipTest, AWriteJustBeforeExitIsStillHandedOver) {
    AgentHarness& agent = start_agent(pm::x11::ExitHandoff::KeepText);
    agent.agent().set_text("last words");
    // No wait for ownership here, on purpose: the agent may be stopped before it has taken the
    // clipboard, and the text must survive even so.
    harness_->stop();
    EXPECT_TRUE(is_keeper(watcher_->owner_pid()));
    EXPECT_EQ(xclip_read(*x_).out, "last words");
}

TEST_F(X11ClipTest, AClipboardManagerTakesTheTextInsteadOfAKeeper) {
    std::optional<ChildProcess> manager = spawn_helper({CORVANE_FAKE_MANAGER});
    ASSERT_TRUE(manager);
    // The manager must hold its selection before the agent stops; otherwise the agent would find
    // none.
    ASSERT_EQ(manager->read_line(kPatience), "ready");
    AgentHarness& agent = start_agent(pm::x11::ExitHandoff::KeepText);
    const std::string text = test_text(30'000'000, 9);
    agent.agent().set_text(text);
    ASSERT_TRUE(wait_agent_owns());
    harness_->stop();

    // The manager prints the size it read, so a text cut short on the way shows up here, before
    // the content is compared.
    EXPECT_EQ(manager->read_line(kPatience), "saved " + std::to_string(text.size()));
    // The owner must be the manager itself; a keeper serving the same text would pass the
    // comparison below.
    EXPECT_EQ(watcher_->owner_pid(), manager->pid());
    const ProcessOutput read = xclip_read(*x_);
    ASSERT_EQ(read.exit_code, 0);
    EXPECT_TRUE(same_bytes(text, read.out));
}

TEST_F(X11ClipTest, DropTextLeavesNothingBehind) {
    AgentHarness& agent = start_agent(pm::x11::ExitHandoff::DropText);
    agent.agent().set_text("gone");
    ASSERT_TRUE(wait_agent_owns());
    harness_->stop();
    // The server drops the agent's ownership once it has handled the agent's disconnect, which
    // may be a moment after the agent is gone; a keeper would own it for good.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (watcher_->owner() != XCB_NONE && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(Millis(10));
    EXPECT_EQ(watcher_->owner(), static_cast<xcb_window_t>(XCB_NONE));
    // The exit code is left unchecked, as xclip has nothing to read without an owner.
    EXPECT_NE(xclip_read(*x_).out, "gone");
}

TEST_F(X11ClipTest, AnAgentThatDoesNotOwnTheClipboardHandsNothingOver) {
    AgentHarness& agent = start_agent(pm::x11::ExitHandoff::KeepText);
    ASSERT_TRUE(xclip_write(*x_, "theirs"));
    // Makes sure the agent has noticed the other owner before it is stopped. Without this the test
    // could stop it too early to show anything.
    ASSERT_TRUE(agent.wait_change(kPatience));
    harness_->stop();
    EXPECT_FALSE(is_keeper(watcher_->owner_pid()));
    EXPECT_EQ(xclip_read(*x_).out, "theirs");
}

TEST_F(X11ClipTest, TheKeeperNeverTakesTheClipboardFromANewerOwner) {
    ASSERT_TRUE(xclip_write(*x_, "newer"));
    ASSERT_TRUE(watcher_->wait_until_owned(kPatience));
    const std::optional<std::filesystem::path> keeper = pm::x11::find_keeper();
    ASSERT_TRUE(keeper);
    // Timestamp 1 is older than xclip's ownership, so the server must ignore the keeper, which
    // ends as soon as it sees that it does not own the clipboard.
    const pm::x11::KeeperLaunch launch = pm::x11::launch_keeper(*keeper, x_->display(), 1, "old");
    ASSERT_TRUE(launch.ok()) << launch.error;
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (keeper_runs_for(x_->display()) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(Millis(10));
    EXPECT_FALSE(keeper_runs_for(x_->display())) << "the keeper never ended";
    EXPECT_FALSE(is_keeper(watcher_->owner_pid()));
    EXPECT_EQ(xclip_read(*x_).out, "newer");
    // A keeper with a time that is not older does take it, and stays.
    ASSERT_TRUE(pm::x11::launch_keeper(*keeper, x_->display(), XCB_CURRENT_TIME, "kept").ok());
    EXPECT_TRUE(watcher_->wait_owner_pid(is_keeper, kPatience));
    EXPECT_TRUE(keeper_runs_for(x_->display()));
    EXPECT_EQ(xclip_read(*x_).out, "kept");
}

TEST_F(X11ClipTest, AnAgentWhoseXServerWentAwayEndsQuietly) {
    AgentHarness& agent = start_agent(pm::x11::ExitHandoff::KeepText);
    agent.agent().set_text("before");
    ASSERT_TRUE(wait_agent_owns());
    // The watcher's connection goes before its server. Both pointers are then null, which TearDown
    // allows for.
    watcher_.reset();
    x_.reset();
    // With the server gone the agent must still remember the text it is given, and queue no change
    // for it.
    agent.agent().set_text("after");
    EXPECT_EQ(agent.agent().current_text(), "after");
    EXPECT_FALSE(agent.agent().take_change());
    // The hand-off has no display to work with now; the test passes only if this returns.
    harness_->stop();
}

TEST(AgentStart, ReportsADisplayThatCannotBeOpened) {
    // Needs no fixture, since the start should fail before any X server is involved. The reason
    // has to name the display, so that a user can see which one was tried.
    const pm::x11::AgentStart start = pm::x11::ClipboardAgent::start(":65000", [] {});
    EXPECT_EQ(start.agent, nullptr);
    EXPECT_NE(start.reason.find(":65000"), std::string::npos) << start.reason;
}

TEST(KeeperLocation, CandidatesRunFromTheProgramsFolderToTheBuildTree) {
    const std::vector<std::filesystem::path> candidates =
        pm::x11::keeper_candidates("/opt/corvane/bin/corvane");
    // Fatal, because the indexing below depends on four entries. Their order is the search order:
    // beside the program, then libexec under the same prefix, with the build tree last.
    ASSERT_EQ(candidates.size(), 4u);
    EXPECT_EQ(candidates[0], "/opt/corvane/bin/corvane-clipboard-keeper");
    EXPECT_EQ(candidates[1], "/opt/corvane/libexec/corvane/corvane-clipboard-keeper");
    // Only the file name is compared; this test leaves the folder open.
    EXPECT_EQ(candidates[2].filename(), "corvane-clipboard-keeper");
    EXPECT_EQ(candidates[3], CORVANE_KEEPER_IN_BUILD);
}

TEST(KeeperLocation, TheBuiltKeeperIsFound) {
    const std::optional<std::filesystem::path> keeper = pm::x11::find_keeper();
    ASSERT_TRUE(keeper);
    EXPECT_EQ(keeper->filename(), "corvane-clipboard-keeper");
    // Being found is not enough: this user must also be able to execute the file.
    EXPECT_EQ(::access(keeper->c_str(), X_OK), 0);
}

} // namespace
} // namespace corvane::test
