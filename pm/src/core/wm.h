// The window manager's internal toolkit shared by the core's files: lookups, tree walks,
// coordinates and message delivery, all on the current Core.
#pragma once

#include "core/core.h"
#include "core/window.h"

#include <vector>

namespace pm::wm {

// The current Core; only called on paths where an API entry has checked that one exists.
Core& sys();
// The live window of a handle (HWND_DESKTOP and HWND_OBJECT included), or nullptr.
Window* find(HWND hwnd);
Window& desktop();

bool is_desktop(const Window& w);
bool is_object(const Window& w);
// A child of the desktop: a window that has a surface and a host window of its own.
bool is_top_level(const Window& w);
// The top-level window that w belongs to, or nullptr for the desktop, the object window and
// windows below the object window.
Window* top_level_of(Window& w);
// Whether w is `ancestor` or one of its descendants.
bool is_self_or_descendant(const Window& w, HWND ancestor);
// WS_VISIBLE on the window and on every ancestor up to the desktop.
bool is_showing(const Window& w);
// Enabled itself and every ancestor enabled.
bool is_input_enabled(const Window& w);

// w and its descendants, parents before children, each level topmost first.
std::vector<HWND> subtree(const Window& w);

// The lower left corner of w in desktop coordinates.
Point desktop_origin(const Window& w);
// w's rectangle in desktop coordinates.
Rect desktop_rect(const Window& w);

// Counts a running window procedure (or a call that may free records) for the life of the
// scope, also when a procedure throws (the headless host's stall error).
class DispatchScope {
public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;
};

// Sends a message: a direct call of the window's procedure. Safe when the procedure destroys
// the window: the record stays readable until the outermost procedure returns.
MRESULT send(Window& w, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr);
// send() to a handle that may have gone stale meanwhile; nullptr result when it has.
MRESULT send(HWND hwnd, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr);
// A queue message stamped, as PM stamps every queued message, with the time and the pointer's
// position now.
QMSG queue_message(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
void post(HWND hwnd, ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr);

// The application is ending: every top-level window hears WM_SAVEAPPLICATION once, so that
// it can keep its settings (message_loop.cpp).
void announce_application_end();

// The host's view of the top-level windows: their order and the active one.
void tell_host_order();
// The host's view of a top-level window's role and owner.
void tell_host_role(Window& top_level);

} // namespace pm::wm
