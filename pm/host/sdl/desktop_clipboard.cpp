// The desktop clipboards: the Wayland agent's, the X11 agent's, and the in-process fallback.
#include "desktop_clipboard.h"

#include "wayland/clipboard_agent.h"
#include "x11clip/clipboard_agent.h"

#include <cstdlib>
#include <ostream>

namespace pm::sdl {

namespace {

// Either agent: both hand over changes and take writes the same way.
template <typename Agent>
class AgentClipboard final : public DesktopClipboard {
public:
    explicit AgentClipboard(std::unique_ptr<Agent> agent) : agent_(std::move(agent)) {}

    void set_text(OutgoingText text, ClipboardWriteKind kind) override {
        agent_->set_text(std::move(text), kind);
    }
    std::optional<ClipboardChangedEvent> take_change() override {
        std::optional<cliptext::ClipboardChange> change = agent_->take_change();
        if (!change) {
            return std::nullopt;
        }
        return ClipboardChangedEvent{std::move(change->text), DesktopTextForm::CfText,
                                     change->automatic_write};
    }
    std::optional<std::string> loss() const override {
        // The X11 agent's connection is the windows' display: its loss is the display's.
        if constexpr (requires { agent_->loss(); }) {
            return agent_->loss();
        }
        return std::nullopt;
    }
    void set_ui_idle(bool idle) override { agent_->set_ui_idle(idle); }

private:
    std::unique_ptr<Agent> agent_;
};

// Without a desktop clipboard to reach, a text copied in the program is pasted in the program
// only: pm's clipboard keeps it, there is nobody to give it to, and nobody else ever changes it.
class InProcessClipboard final : public DesktopClipboard {
public:
    void set_text(OutgoingText, ClipboardWriteKind) override {}
    std::optional<ClipboardChangedEvent> take_change() override { return std::nullopt; }
};

// The Wayland clipboard where the compositor lets clipboard managers follow it: under
// Xwayland, the compositor shares it with X11 programs only as it sees fit (KDE Plasma while
// one of them has the focus), so a viewer in the background would miss the changes.
std::unique_ptr<DesktopClipboard> open_wayland_clipboard(const cliptext::AgentOptions& options,
                                                         const std::function<void()>& wake,
                                                         std::ostream& log) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!wayland || !*wayland) {
        return nullptr;
    }
    wl::AgentStart start = wl::ClipboardAgent::start(nullptr, wake, options);
    if (!start.agent) {
        return nullptr;
    }
    log << "corvane: following the Wayland clipboard of " << wayland << " ("
        << start.agent->protocol() << ")\n";
    return std::make_unique<AgentClipboard<wl::ClipboardAgent>>(std::move(start.agent));
}

} // namespace

std::unique_ptr<DesktopClipboard>
open_desktop_clipboard(const ClipboardSetup& setup, std::function<void()> wake, std::ostream& log) {
    if (setup.source == ClipboardSource::InProcess) {
        return std::make_unique<InProcessClipboard>();
    }
    // The agents convert a text while it comes in, so that it is ready when the transfer ends.
    cliptext::AgentOptions agent = setup.agent;
    agent.text_form = cliptext::TextForm::CrLf;
    if (std::unique_ptr<DesktopClipboard> wayland = open_wayland_clipboard(agent, wake, log)) {
        return wayland;
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        log << "corvane: no X11 display (DISPLAY is not set): the clipboard stays inside this "
               "program\n";
        return std::make_unique<InProcessClipboard>();
    }
    x11::AgentStart start = x11::ClipboardAgent::start(nullptr, std::move(wake), agent);
    if (!start.agent) {
        log << "corvane: cannot reach the X11 clipboard on " << display << " (" << start.reason
            << "): the clipboard stays inside this program\n";
        return std::make_unique<InProcessClipboard>();
    }
    return std::make_unique<AgentClipboard<x11::ClipboardAgent>>(std::move(start.agent));
}

} // namespace pm::sdl
