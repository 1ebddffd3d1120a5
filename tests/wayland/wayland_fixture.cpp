// The Wayland clipboard tests' fixture and wl-clipboard helpers.
#include "wayland_fixture.h"

#include <stdexcept>

namespace corvane::test {

namespace {

// stderr stays inherited, so what wl-paste complains about shows in the test log. After kPatience
// the result has timed_out set and no exit code.
ProcessOutput run_wl_paste(const SwayServer& sway, std::vector<std::string> argv) {
    SpawnOptions options;
    options.argv = std::move(argv);
    options.env = sway.client_env();
    options.out = ChildStdout::Pipe;
    return run_process(options, {}, kPatience);
}

// Only a failed spawn is recorded as a test failure here. A bad exit or a timeout just returns
// false, so callers must check the result.
bool run_wl_copy(const SwayServer& sway, std::vector<std::string> argv, std::string_view text) {
    SpawnOptions options;
    options.argv = std::move(argv);
    options.env = sway.client_env();
    // wl-copy forks and leaves its child serving: nothing may go to a pipe, which that child
    // would hold open for good.
    options.in = ChildStdin::Pipe;
    options.err = ChildStderr::Null;
    std::string error;
    std::optional<ChildProcess> copy = ChildProcess::spawn(options, error);
    if (!copy) {
        ADD_FAILURE() << error;
        return false;
    }
    // communicate closes stdin after the text, which is how wl-copy knows that it is complete. A
    // missing exit code (timeout or signal) does not equal 0 and so counts as failure.
    return copy->communicate(text, kPatience).exit_code == 0;
}

} // namespace

ProcessOutput wl_paste(const SwayServer& sway, std::string_view type) {
    // Without --no-newline wl-paste may append a newline of its own, and the output would differ
    // from the clipboard's bytes.
    return run_wl_paste(sway, {"wl-paste", "--no-newline", "--type", std::string(type)});
}

ProcessOutput wl_paste_types(const SwayServer& sway) {
    return run_wl_paste(sway, {"wl-paste", "--list-types"});
}

bool wl_copy(const SwayServer& sway, std::string_view text, std::string_view type) {
    std::vector<std::string> argv = {"wl-copy"};
    // With no --type, wl-copy works out the type from the content itself.
    if (!type.empty()) {
        argv.insert(argv.end(), {"--type", std::string(type)});
    }
    return run_wl_copy(sway, std::move(argv), text);
}

bool wl_clear(const SwayServer& sway) {
    return run_wl_copy(sway, {"wl-copy", "--clear"}, {});
}

// With asked = 2, the lines "asked", "ready", "asked" count 2, 1, 0 and end the loop with true.
// With asked = 0 only "ready" is awaited. Lines after the last one needed are left unread.
bool owner_ready_and_asked(ChildProcess& owner, int asked) {
    bool ready = false;
    while (!ready || asked > 0) {
        // The patience applies to each line, not to the whole exchange.
        const std::optional<std::string> line = owner.read_line(kPatience);
        // At end of output or on a timeout the line is nullopt, which equals neither word and so
        // ends in the failure branch. A second "ready" ends there too.
        if (line == "ready" && !ready) {
            ready = true;
        } else if (line == "asked") {
            --asked;
        } else {
            ADD_FAILURE() << "the owner said " << line.value_or("nothing more");
            return false;
        }
    }
    return true;
}

void WaylandClipTest::SetUp() {
    // The tools are looked up first, so that no compositor is started for a test that cannot run.
    // GTEST_SKIP returns from SetUp, and gtest then leaves out the test body but still calls
    // TearDown.
    for (const char* tool : {"wl-copy", "wl-paste"}) {
        if (!find_in_path(tool)) {
            GTEST_SKIP() << tool << " is not installed (Debian: apt-get install wl-clipboard)";
        }
    }
    SwayStart start = SwayServer::start();
    // A sway that is missing or does not come up skips the test with its reason instead of failing
    // it.
    if (!start.server) {
        GTEST_SKIP() << start.error;
    }
    sway_ = std::move(start.server);
}

void WaylandClipTest::TearDown() {
    // Both agents are clients of the compositor, so they stop while it still runs. After a skipped
    // SetUp these pointers are null and the resets do nothing.
    watcher_.reset();
    harness_.reset();
    sway_.reset();
}

WaylandHarness& WaylandClipTest::start_agent(pm::cliptext::ExitHandoff handoff,
                                             pm::cliptext::TextForm form) {
    // A second call builds the new agent before the assignment destroys the old one, so both run
    // for a moment. References returned earlier are then dangling.
    harness_ = std::make_unique<WaylandHarness>(
        sway_->socket(), pm::cliptext::AgentOptions{kAgentTimeout, handoff, form});
    if (!harness_->started()) {
        // gtest reports the exception as this test's failure; nothing after it can run.
        throw std::runtime_error("the Wayland clipboard agent did not start: " + harness_->error());
    }
    return *harness_;
}

std::optional<ChildProcess> WaylandClipTest::spawn_helper(std::vector<std::string> argv) {
    SpawnOptions options;
    options.argv = std::move(argv);
    options.env = sway_->client_env();
    options.out = ChildStdout::Pipe;
    std::string error;
    std::optional<ChildProcess> child = ChildProcess::spawn(options, error);
    // EXPECT_TRUE records the failure but does not stop the test, so callers must check the result
    // before using it.
    EXPECT_TRUE(child) << error;
    return child;
}

// An empty result is also what an empty clipboard text gives; only the recorded failure tells the
// two apart.
std::string WaylandClipTest::next_text(WaylandHarness& agent) {
    const std::optional<pm::cliptext::ClipboardChange> change = agent.wait_change(kPatience);
    if (!change) {
        ADD_FAILURE() << "no change within " << kPatience.count() << " ms";
        return {};
    }
    if (!change->text) {
        ADD_FAILURE() << "a change without text";
        return {};
    }
    return *change->text;
}

bool WaylandClipTest::wait_until_selection_is(std::string_view text) {
    // The watcher is kept for later calls and its changes are used up as they are read. After
    // writes of "a" and "b", waiting for "b" consumes "a" too, and a later wait for "a" needs a
    // new change.
    if (!watcher_) {
        // It starts with the clipboard's present text, if there is one, as its first change.
        watcher_ = std::make_unique<WaylandHarness>(
            sway_->socket(),
            pm::cliptext::AgentOptions{kAgentTimeout, pm::cliptext::ExitHandoff::DropText,
                                       pm::cliptext::TextForm::AsSent});
        if (!watcher_->started()) {
            ADD_FAILURE() << "the watching agent did not start: " << watcher_->error();
            return false;
        }
    }
    for (;;) {
        // Each change gets the full kPatience, so a busy clipboard can make the whole wait longer.
        const std::optional<pm::cliptext::ClipboardChange> change =
            watcher_->wait_change(kPatience);
        if (!change) {
            ADD_FAILURE() << "the clipboard never showed the text";
            return false;
        }
        // Changes without text or with another text are passed over, as they may come from before
        // the awaited write.
        if (change->text && *change->text == text) {
            return true;
        }
    }
}

} // namespace corvane::test
