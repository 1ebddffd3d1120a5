// What the clipboard agent's tests share: a private Xvfb, xclip, a harness around the agent.
#pragma once

#include "child_process.h"
#include "clipboard_watcher.h"
#include "xvfb_server.h"

#include "x11clip/clipboard_agent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::test {

// Long enough for 50 MB through xclip on a loaded machine; a hang still ends the test.
inline constexpr Millis kPatience{60000};

// A UTF-8 text of exactly `bytes` bytes with NULs, 2-, 3- and 4-byte characters and LF line
// ends, different for each seed.
std::string test_text(std::size_t bytes, unsigned seed = 1);

// Equal texts, or where they first differ (a 50 MB text is not printed whole).
::testing::AssertionResult same_bytes(std::string_view expected, std::string_view actual);

// True while the process exists and is not a zombie.
bool process_running(pid_t pid);

// "xclip -o -selection clipboard -t target" on the display, given up after `timeout`.
ProcessOutput xclip_read(const XvfbServer& x, std::string_view target = "UTF8_STRING",
                         Millis timeout = kPatience);
// "xclip -i -selection clipboard -t target"; xclip stays behind serving until it loses the
// clipboard (or the X server stops). True when xclip took the whole text.
bool xclip_write(const XvfbServer& x, std::string_view text,
                 std::string_view target = "UTF8_STRING");

// Starts a helper program on the display, its stdout a pipe to read its lines from.
std::optional<ChildProcess> spawn_on(const XvfbServer& x, std::vector<std::string> argv);

// Kills the keeper process if it owns the clipboard; true when there was one.
bool kill_clipboard_keeper(ClipboardWatcher& watcher);

// An agent (X11 or Wayland: both start and hand over changes alike) with a wake callback that a
// test can wait on.
template <typename Agent>
class AgentHarnessFor {
public:
    AgentHarnessFor(const std::string& display, pm::cliptext::AgentOptions options) {
        auto wake = [this] {
            std::lock_guard lock(mutex_);
            ++wakes_;
            woken_.notify_all();
        };
        auto start = Agent::start(display.c_str(), wake, options);
        agent_ = std::move(start.agent);
        error_ = std::move(start.reason);
    }
    // The wake callback refers to this object.
    AgentHarnessFor(const AgentHarnessFor&) = delete;
    AgentHarnessFor& operator=(const AgentHarnessFor&) = delete;

    bool started() const { return agent_ != nullptr; }
    const std::string& error() const { return error_; }
    Agent& agent() { return *agent_; }
    // The next queued change, waiting up to timeout for one.
    std::optional<pm::cliptext::ClipboardChange> wait_change(Millis timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::unique_lock lock(mutex_);
        for (;;) {
            const int seen = wakes_;
            lock.unlock();
            if (std::optional<pm::cliptext::ClipboardChange> change = agent_->take_change()) {
                return change;
            }
            lock.lock();
            if (!woken_.wait_until(lock, deadline, [&] { return wakes_ != seen; })) {
                lock.unlock();
                return agent_->take_change();
            }
        }
    }
    int wakes() const {
        std::lock_guard lock(mutex_);
        return wakes_;
    }
    // Waits until wake has been called at least count times, without taking any change.
    bool wait_for_wakes(int count, Millis timeout) {
        std::unique_lock lock(mutex_);
        return woken_.wait_for(lock, timeout, [&] { return wakes_ >= count; });
    }
    // Destroys the agent, with its hand-off.
    void stop() { agent_.reset(); }

private:
    mutable std::mutex mutex_;
    std::condition_variable woken_;
    int wakes_ = 0;
    std::string error_;
    std::unique_ptr<Agent> agent_;
};

using AgentHarness = AgentHarnessFor<pm::x11::ClipboardAgent>;

// Each test gets an X server of its own, so no clipboard state leaks between tests.
class X11ClipTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the agent with a short timeout for the tests; throws when it cannot start.
    AgentHarness& start_agent(pm::x11::ExitHandoff handoff = pm::x11::ExitHandoff::DropText,
                              pm::x11::TextForm form = pm::x11::TextForm::AsSent);
    // Waits until this process (the agent) owns CLIPBOARD.
    bool wait_agent_owns();
    // Starts a helper program on our display.
    std::optional<ChildProcess> spawn_helper(std::vector<std::string> argv);

    // Fast enough to keep the tests short, slow enough for a loaded machine.
    static constexpr Millis kAgentTimeout{700};

    std::unique_ptr<XvfbServer> x_;
    std::unique_ptr<ClipboardWatcher> watcher_;
    std::unique_ptr<AgentHarness> harness_;
};

} // namespace corvane::test
