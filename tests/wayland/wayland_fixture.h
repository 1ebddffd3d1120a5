// What the Wayland clipboard tests share: a private sway, wl-copy and wl-paste, the agent.
#pragma once

#include "clipboard_fixture.h"
#include "sway_server.h"

#include "wayland/clipboard_agent.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::test {

using WaylandHarness = AgentHarnessFor<pm::wl::ClipboardAgent>;

// "wl-paste --no-newline --type type" on the compositor.
ProcessOutput wl_paste(const SwayServer& sway, std::string_view type = "text/plain;charset=utf-8");
// The types on offer, one per line ("wl-paste --list-types").
ProcessOutput wl_paste_types(const SwayServer& sway);
// "wl-copy" with the text on stdin (and its type, when given). wl-copy stays behind serving
// until it loses the selection (or the compositor stops). True when it took the whole text.
bool wl_copy(const SwayServer& sway, std::string_view text, std::string_view type = {});
// "wl-copy --clear": the selection is emptied.
bool wl_clear(const SwayServer& sway);

// Reads wlclip-fake-owner's lines until it has said "ready" and then or before that "asked"
// `asked` times (its requests may come in while it takes the selection); false on a wrong line
// or at the end of its output.
bool owner_ready_and_asked(ChildProcess& owner, int asked);

// Each test gets a compositor of its own, so no clipboard state leaks between tests.
class WaylandClipTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the agent with a short timeout for the tests; throws when it cannot start.
    WaylandHarness&
    start_agent(pm::cliptext::ExitHandoff handoff = pm::cliptext::ExitHandoff::DropText,
                pm::cliptext::TextForm form = pm::cliptext::TextForm::AsSent);
    // A helper program on our compositor, its stdout a pipe.
    std::optional<ChildProcess> spawn_helper(std::vector<std::string> argv);
    // The next change, which must carry a text.
    std::string next_text(WaylandHarness& agent);
    // Waits until another program sees `text` on the clipboard (an agent of the test's own
    // watches it), so that a wl-paste after it reads what our write serves: a write reaches the
    // compositor a moment after set_text returns.
    bool wait_until_selection_is(std::string_view text);

    // Fast enough to keep the tests short, slow enough for a loaded machine.
    static constexpr Millis kAgentTimeout{700};

    std::unique_ptr<SwayServer> sway_;
    std::unique_ptr<WaylandHarness> harness_;
    std::unique_ptr<WaylandHarness> watcher_; // made by the first wait_until_selection_is
};

} // namespace corvane::test
