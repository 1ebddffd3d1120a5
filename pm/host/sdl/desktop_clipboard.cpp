// The two desktop clipboards: the X11 agent's, and the in-process fallback used without X11.
#include "desktop_clipboard.h"

#include <cstdlib>
#include <ostream>

namespace pm::sdl {

namespace {

class X11Clipboard final : public DesktopClipboard {
public:
    explicit X11Clipboard(std::unique_ptr<x11::ClipboardAgent> agent) : agent_(std::move(agent)) {}

    void set_text(std::string utf8_lf, ClipboardWriteKind kind) override {
        agent_->set_text(std::move(utf8_lf), kind);
    }
    std::optional<ClipboardChangedEvent> take_change() override {
        std::optional<x11::ClipboardChange> change = agent_->take_change();
        if (!change) {
            return std::nullopt;
        }
        return ClipboardChangedEvent{std::move(change->text), DesktopTextForm::CfText,
                                     change->automatic_write};
    }

private:
    std::unique_ptr<x11::ClipboardAgent> agent_;
};

// Without a desktop clipboard to reach, a text copied in the program is pasted in the program
// only: pm's clipboard keeps it, there is nobody to give it to, and nobody else ever changes it.
class InProcessClipboard final : public DesktopClipboard {
public:
    void set_text(std::string, ClipboardWriteKind) override {}
    std::optional<ClipboardChangedEvent> take_change() override { return std::nullopt; }
};

} // namespace

std::unique_ptr<DesktopClipboard>
open_desktop_clipboard(const ClipboardSetup& setup, std::function<void()> wake, std::ostream& log) {
    if (setup.source == ClipboardSource::InProcess) {
        return std::make_unique<InProcessClipboard>();
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        log << "corvane: no X11 display (DISPLAY is not set): the clipboard stays inside this "
               "program\n";
        return std::make_unique<InProcessClipboard>();
    }
    // The agent converts a text while it comes in, so that it is ready when the transfer ends.
    x11::AgentOptions agent = setup.agent;
    agent.text_form = x11::TextForm::CrLf;
    x11::AgentStart start = x11::ClipboardAgent::start(nullptr, std::move(wake), agent);
    if (!start.agent) {
        log << "corvane: cannot reach the X11 clipboard on " << display << " (" << start.reason
            << "): the clipboard stays inside this program\n";
        return std::make_unique<InProcessClipboard>();
    }
    return std::make_unique<X11Clipboard>(std::move(start.agent));
}

} // namespace pm::sdl
