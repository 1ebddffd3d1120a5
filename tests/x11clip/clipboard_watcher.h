// A test's own view of CLIPBOARD: who owns it, owner-change notices, and the owner's process.
#pragma once

#include "child_process.h"

#include <xcb/xcb.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace corvane::test {

class ClipboardWatcher {
public:
    // Null when the display cannot be opened or lacks XFixes.
    static std::unique_ptr<ClipboardWatcher> connect(const std::string& display);

    // Owns an xcb connection.
    ClipboardWatcher(const ClipboardWatcher&) = delete;
    ClipboardWatcher& operator=(const ClipboardWatcher&) = delete;
    ~ClipboardWatcher();

    xcb_window_t owner();
    // The next owner-change notice's new owner (XCB_NONE when the owner went away).
    std::optional<xcb_window_t> wait_owner_change(Millis timeout);
    // Waits until some window owns CLIPBOARD.
    bool wait_until_owned(Millis timeout);
    // Waits until the owner's process satisfies accept (checked at once, then on each notice).
    bool wait_owner_pid(const std::function<bool(std::optional<pid_t>)>& accept, Millis timeout);
    // The _NET_WM_PID of the CLIPBOARD owner's window, if it has one.
    std::optional<pid_t> owner_pid();

private:
    ClipboardWatcher() = default;

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t clipboard_ = XCB_NONE;
    xcb_atom_t net_wm_pid_ = XCB_NONE;
    std::uint8_t xfixes_notify_ = 0;
};

} // namespace corvane::test
