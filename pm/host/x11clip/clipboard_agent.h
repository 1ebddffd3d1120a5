// The desktop clipboard on X11: watches, reads and serves CLIPBOARD text on a thread of its own.
#pragma once

#include "cliptext/agent_mailbox.h"
#include "cliptext/agent_options.h"

#include "base/clipboard_write_kind.h"
#include "base/shared_text.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace pm::x11 {

using cliptext::AgentOptions;
using cliptext::ClipboardChange;
using cliptext::ExitHandoff;
using cliptext::TextForm;

class AgentLoop;
class ClipboardAgent;
class XConnection;

struct AgentStart {
    std::unique_ptr<ClipboardAgent> agent; // null when the display cannot be used
    std::string reason;                    // why, when agent is null
};

// Texts are UTF-8 with LF line ends and may contain NULs. All members may be called from any
// one thread (the UI thread); the X traffic runs on the agent's own thread. If the X server goes
// away the agent goes quiet: no more changes arrive, and writes only update current_text().
class ClipboardAgent {
public:
    // display_name: nullptr for $DISPLAY. wake is called on the agent's thread each time a
    // change is queued; it must be quick and must not call back into the agent.
    // The clipboard's text at start, when another program owns it, is queued as the first change.
    static AgentStart start(const char* display_name, std::function<void()> wake,
                            AgentOptions options = {});

    // We become the owner and serve this text, with the automatic-write marker beside it when
    // `kind` is Automatic. Changes by other programs that are still queued are dropped: this
    // write is newer than all of them.
    //
    // When another owner goes without a successor (it exits, or gives the clipboard up), the
    // agent takes the clipboard back with the last text it knew there, marked, so that the text
    // stays on the desktop; a clipboard manager that takes it first keeps it instead.
    // A text in the desktop's form is served from the buffer given, never copied.
    void set_text(SharedText utf8_lf, ClipboardWriteKind kind = ClipboardWriteKind::Ordinary);
    void set_text(std::string utf8_lf, ClipboardWriteKind kind = ClipboardWriteKind::Ordinary) {
        set_text(std::make_shared<const std::string>(std::move(utf8_lf)), kind);
    }
    // Our CF_TEXT, held as it is: its desktop form is made on the agent's thread whenever a
    // program asks for it.
    void set_text(OutgoingText cf_text, ClipboardWriteKind kind);
    // The next change made by another program, oldest first; our own writes are never queued.
    std::optional<ClipboardChange> take_change();
    // The UI thread has nothing to do (or has work again): the agent's own work that would
    // compete with it for the machine runs only meanwhile.
    void set_ui_idle(bool idle);
    // The last text known to be on the desktop clipboard, ours or another program's; none after
    // a CF_TEXT write of ours, whose desktop form is made only for the programs that ask.
    std::optional<std::string> current_text() const;

    // While we own the clipboard, hands the text to a clipboard manager or a keeper process
    // (bounded waits), so that it stays on the desktop after we are gone.
    ~ClipboardAgent();
    // The agent's thread refers to this object's parts, so it can be neither copied nor moved.
    ClipboardAgent(const ClipboardAgent&) = delete;
    ClipboardAgent& operator=(const ClipboardAgent&) = delete;

private:
    ClipboardAgent(std::unique_ptr<cliptext::AgentMailbox> mailbox,
                   std::unique_ptr<XConnection> connection, std::unique_ptr<AgentLoop> loop);

    std::unique_ptr<cliptext::AgentMailbox> mailbox_;
    std::unique_ptr<XConnection> connection_;
    std::unique_ptr<AgentLoop> loop_;
    std::thread thread_;
};

} // namespace pm::x11
