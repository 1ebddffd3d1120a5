// The desktop clipboard as the SDL host uses it: the Wayland or the X11 agent, or a clipboard
// kept in-process.
#pragma once

#include "cliptext/agent_options.h"
#include "host/host.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace pm::sdl {

class DesktopClipboard {
public:
    virtual ~DesktopClipboard() = default;
    // Our CF_TEXT, whose desktop form goes to the desktop, marked as an automatic write when
    // `kind` says so; its echo never comes back from take_change.
    virtual void set_text(OutgoingText text, ClipboardWriteKind kind) = 0;
    // The next change made by another program, oldest first, with whether it carries the
    // automatic-write marker.
    virtual std::optional<ClipboardChangedEvent> take_change() = 0;
    // One line saying what happened, once the clipboard's own connection to the desktop has
    // gone (the Wayland compositor, which the windows may not depend on).
    virtual std::optional<std::string> loss() const { return std::nullopt; }
    // pm has handled everything and is about to wait (idle), or has woken with work: what the
    // clipboard does in the background so as not to slow pm down runs only while pm is idle.
    virtual void set_ui_idle(bool) {}
};

enum class ClipboardSource {
    // The Wayland agent where the compositor offers data-control, else the X11 agent when an
    // X display can be opened, else the in-process clipboard.
    Desktop,
    InProcess, // never talk to the desktop (tests, or a user's choice)
};

struct ClipboardSetup {
    ClipboardSource source = ClipboardSource::Desktop;
    cliptext::AgentOptions agent;
};

// `wake` is called on another thread whenever a change is waiting; it must be quick. One line
// on `log` says which clipboard is followed when it is not the X11 one, or, when none can be
// reached, that the clipboard stays inside the program, and why.
std::unique_ptr<DesktopClipboard>
open_desktop_clipboard(const ClipboardSetup& setup, std::function<void()> wake, std::ostream& log);

} // namespace pm::sdl
