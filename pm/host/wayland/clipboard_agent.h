// The desktop clipboard on Wayland: follows, reads and serves the seat's selection through the
// data-control protocol, on a thread of its own.
#pragma once

#include "cliptext/agent_mailbox.h"
#include "cliptext/agent_options.h"

#include "base/shared_text.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace pm::wl {

class AgentLoop;
class ClipboardAgent;
class WaylandConnection;

struct AgentStart {
    std::unique_ptr<ClipboardAgent> agent; // null when the compositor's clipboard is out of reach
    std::string reason;                    // why, when agent is null
};

// The same contract as the X11 agent's: texts are UTF-8 with LF line ends and may contain NULs;
// the members may be called from any one thread (the UI thread), and the compositor's traffic
// runs on the agent's own thread.
class ClipboardAgent {
public:
    // display_name: nullptr for $WAYLAND_DISPLAY. wake is called on the agent's thread each
    // time a change is queued and when the connection is lost; it must be quick and must not
    // call back into the agent. The clipboard's text at start, when there is one, is queued as
    // the first change.
    static AgentStart start(const char* display_name, std::function<void()> wake,
                            cliptext::AgentOptions options = {});

    // We become the selection's owner and serve this text, with the automatic-write marker
    // when kind says so. Changes by other programs that are still queued are dropped.
    // A text in the desktop's form is served from the buffer given, never copied.
    void set_text(SharedText utf8_lf, ClipboardWriteKind kind = ClipboardWriteKind::Ordinary);
    void set_text(std::string utf8_lf, ClipboardWriteKind kind = ClipboardWriteKind::Ordinary) {
        set_text(std::make_shared<const std::string>(std::move(utf8_lf)), kind);
    }
    // Our CF_TEXT, held as it is: its desktop form is made on the agent's thread whenever a
    // program asks for it.
    void set_text(OutgoingText cf_text, ClipboardWriteKind kind);
    // The next change made by another program, oldest first; our own writes are never queued.
    std::optional<cliptext::ClipboardChange> take_change();
    // The UI thread has nothing to do (or has work again): the agent's own work that would
    // compete with it for the machine runs only meanwhile.
    void set_ui_idle(bool idle);
    // The last text known to be on the clipboard, ours or another program's; none after a
    // CF_TEXT write of ours, whose desktop form is made only for the programs that ask.
    std::optional<std::string> current_text() const;
    // One line saying what happened, once the compositor has gone.
    std::optional<std::string> loss() const;
    // The data-control manager's interface name: which form of the protocol is spoken.
    std::string_view protocol() const;

    // While we own the selection, hands the text to a keeper process (a bounded wait), so
    // that it stays on the desktop after we are gone.
    ~ClipboardAgent();
    // The agent's thread refers to this object's parts, so it can be neither copied nor moved.
    ClipboardAgent(const ClipboardAgent&) = delete;
    ClipboardAgent& operator=(const ClipboardAgent&) = delete;

private:
    ClipboardAgent(std::unique_ptr<cliptext::AgentMailbox> mailbox,
                   std::unique_ptr<WaylandConnection> connection, std::unique_ptr<AgentLoop> loop,
                   std::string display);

    std::unique_ptr<cliptext::AgentMailbox> mailbox_;
    std::unique_ptr<WaylandConnection> connection_;
    std::unique_ptr<AgentLoop> loop_;
    std::thread thread_;
};

} // namespace pm::wl
