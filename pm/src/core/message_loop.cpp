// The message loop: WinGetMsg / WinPeekMsg in PM's order of retrieval (posted messages, then
// input, then WM_PAINT, then WM_TIMER), sending, posting, dispatching and the host's events.
#include "core/api.h"
#include "core/focus.h"
#include "core/input.h"
#include "core/input_state.h"
#include "core/message_queue.h"
#include "core/paint.h"
#include "core/position.h"
#include "core/timers.h"
#include "core/wm.h"
#include "host/host.h"

#include <algorithm>
#include <vector>

using namespace pm;

namespace {

enum class Removal { Remove, Keep };
enum class Blocking { Wait, NoWait };

bool window_matches(HWND hwnd, const MessageFilter& f) {
    if (f.window == NULLHANDLE)
        return true;
    Window* w = hwnd ? wm::find(hwnd) : nullptr;
    return w && wm::is_self_or_descendant(*w, f.window);
}

bool wanted(const QMSG& m, const MessageFilter& f) {
    // WM_QUIT belongs to the whole queue: a loop that filters by window never eats it.
    if (m.msg == WM_QUIT)
        return f.window == NULLHANDLE && f.wants_message(WM_QUIT);
    return f.wants_message(m.msg) && window_matches(m.hwnd, f);
}

void accept_host_move(const HostMoveEvent& e) {
    Window* w = wm::find(e.window);
    if (!w || !wm::is_top_level(*w))
        return;
    const SWP swp{.fl = SWP_MOVE | SWP_SIZE,
                  .cy = e.rect.height(),
                  .cx = e.rect.width(),
                  .y = e.rect.y0,
                  .x = e.rect.x0};
    static_cast<void>(wm::set_window_pos(*w, swp));
}

// A showing top-level window owned by `owner` that takes input: the dialog that keeps it
// disabled.
Window* enabled_owned_window(const Window& owner) {
    for (HWND h : wm::desktop().children)
        if (Window* t = wm::find(h);
            t && t->owner == owner.handle && wm::is_showing(*t) && wm::is_input_enabled(*t))
            return t;
    return nullptr;
}

// The user activated one of our windows, or another program's, outside pm: PM's activation
// follows (WM_ACTIVATE, focus), unless it is what pm did itself. A window that a modal dialog
// keeps from input hands the activation on to the dialog, as a click on it would.
void accept_activation(const ActivationEvent& e) {
    Window* w = wm::find(e.window);
    if (!w || !wm::is_top_level(*w))
        return;
    if (e.active && wm::is_showing(*w) && !wm::is_input_enabled(*w))
        w = enabled_owned_window(*w);
    const HWND active = wm::sys().input().active;
    if (!w)
        return;
    if (e.active && active != w->handle && wm::is_showing(*w) && wm::is_input_enabled(*w))
        wm::set_active(w->handle);
    else if (!e.active && active == w->handle)
        wm::set_active(NULLHANDLE);
}

// The window manager minimised, maximised or restored a window: pm's state follows, as
// SC_MINIMIZE, SC_MAXIMIZE or SC_RESTORE would change it.
void accept_state(TopLevelId window, ULONG fl) {
    Window* w = wm::find(window);
    if (!w || !wm::is_top_level(*w))
        return;
    const ULONG state = w->style & (WS_MINIMIZED | WS_MAXIMIZED);
    const bool news = fl == SWP_MINIMIZE   ? !(state & WS_MINIMIZED)
                      : fl == SWP_MAXIMIZE ? !(state & WS_MAXIMIZED)
                                           : state != 0;
    if (news)
        static_cast<void>(wm::set_window_pos(*w, SWP{.fl = fl}));
}

// Notifications are acted on as they arrive; input waits its turn in order.
void accept(HostEvent event) {
    Core& s = wm::sys();
    if (wm::is_input_event(event)) {
        s.input().pending.push_back(std::move(event));
        return;
    }
    wm::DispatchScope scope;
    if (auto* close = std::get_if<CloseRequestEvent>(&event)) {
        if (Window* w = wm::find(close->window); w && wm::is_top_level(*w))
            wm::post(w->handle, WM_SYSCOMMAND, MPFROMSHORT(static_cast<SHORT>(SC_CLOSE)),
                     MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    } else if (auto* move = std::get_if<HostMoveEvent>(&event)) {
        accept_host_move(*move);
    } else if (auto* clip = std::get_if<ClipboardChangedEvent>(&event)) {
        s.desktop_clipboard_changed(std::move(*clip));
    } else if (auto* activation = std::get_if<ActivationEvent>(&event)) {
        accept_activation(*activation);
    } else if (auto* minimize = std::get_if<MinimizeEvent>(&event)) {
        accept_state(minimize->window, SWP_MINIMIZE);
    } else if (auto* maximize = std::get_if<MaximizeEvent>(&event)) {
        accept_state(maximize->window, SWP_MAXIMIZE);
    } else if (auto* restore = std::get_if<RestoreEvent>(&event)) {
        accept_state(restore->window, SWP_RESTORE);
    }
}

// A signal asked the application to end: each of its main windows (shown top-level windows
// that no other window owns) is closed as by the window manager's close button, but told that
// the session ends, so that it asks nothing; with no such window, the loop ends.
void request_application_end() {
    bool asked = false;
    for (HWND h : wm::desktop().children) {
        const Window* w = wm::find(h);
        if (!w || w->owner != NULLHANDLE || !wm::is_showing(*w))
            continue;
        wm::post(h, WM_CLOSE, MPFROMLONG(CLOSE_SESSIONEND));
        asked = true;
    }
    if (!asked)
        wm::post(NULLHANDLE, WM_QUIT);
}

void take_host_events() {
    if (wm::sys().take_end_signal())
        request_application_end();
    Host& host = wm::sys().host();
    while (auto event = host.poll_event())
        accept(std::move(*event));
}

std::optional<QMSG> next_input(const MessageFilter& f, Removal removal) {
    InputState& in = wm::sys().input();
    for (;;) {
        // Messages for windows that are gone by now are never delivered.
        std::erase_if(in.ready, [](const QMSG& m) { return !wm::find(m.hwnd); });
        const auto it = std::find_if(in.ready.begin(), in.ready.end(),
                                     [&](const QMSG& m) { return wanted(m, f); });
        if (it != in.ready.end()) {
            QMSG m = *it;
            // A look that leaves the message in place leaves it as it is: the filters see
            // each message once, when it is taken.
            if (removal == Removal::Keep)
                return m;
            in.ready.erase(it);
            if (wm::sys().filter_input(m) == FilterOutcome::Pass)
                return m;
            continue;
        }
        // Translate the next event only once everything made from earlier ones is out, so
        // that it meets the focus and capture those messages left behind.
        if (!in.ready.empty() || in.pending.empty())
            return std::nullopt;
        HostEvent event = std::move(in.pending.front());
        in.pending.pop_front();
        wm::translate_input(event, in.ready);
    }
}

QMSG make_message(HWND hwnd, ULONG msg, MPARAM mp1) {
    QMSG q{};
    q.hwnd = hwnd;
    q.msg = msg;
    q.mp1 = mp1;
    q.time = static_cast<ULONG>(wm::sys().host().now());
    q.ptl = {wm::sys().input().pointer.x, wm::sys().input().pointer.y};
    return q;
}

std::optional<QMSG> next_timer(const MessageFilter& f, Removal removal) {
    Core& s = wm::sys();
    if (!f.wants_message(WM_TIMER))
        return std::nullopt;
    auto timer = s.timers().take_due(
        s.host().now(), [&](const Timer& t) { return window_matches(t.hwnd, f); },
        removal == Removal::Remove);
    if (!timer)
        return std::nullopt;
    return make_message(timer->hwnd, WM_TIMER, MPFROMLONG(static_cast<LONG>(timer->id)));
}

std::optional<QMSG> next_message(const MessageFilter& f, Removal removal, Blocking blocking) {
    Core& s = wm::sys();
    for (;;) {
        take_host_events();
        if (auto m = s.queue().take([&](const QMSG& q) { return wanted(q, f); },
                                    removal == Removal::Remove))
            return m;
        if (auto m = next_input(f, removal))
            return m;
        if (HWND h = wm::window_needing_paint(f))
            return make_message(h, WM_PAINT, nullptr);
        if (auto m = next_timer(f, removal))
            return m;
        present_damage();
        if (blocking == Blocking::NoWait)
            return std::nullopt;
        if (auto event = s.host().wait_event(s.timers().next_due()))
            accept(std::move(*event));
    }
}

bool anchor_ok(HAB hab) {
    Core* s = api::core();
    if (!s)
        return false;
    if (hab != NULLHANDLE && hab != s->anchor())
        return api::fail(PMERR_INVALID_HAB, false);
    return true;
}

} // namespace

// Before the loop ends, and when the display has gone. A frame passes it on to its client when
// the frame is in the task list.
void wm::announce_application_end() {
    wm::DispatchScope scope;
    const std::vector<HWND> top_levels = wm::desktop().children;
    for (HWND h : top_levels)
        wm::send(h, WM_SAVEAPPLICATION);
}

BOOL WinGetMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast) {
    if (!anchor_ok(hab))
        return FALSE;
    if (!pqmsg || (hwndFilter && !api::window(hwndFilter)))
        return api::fail(pqmsg ? PMERR_INVALID_HWND : PMERR_INVALID_PARAMETER, FALSE);
    *pqmsg =
        *next_message({hwndFilter, msgFilterFirst, msgFilterLast}, Removal::Remove, Blocking::Wait);
    if (pqmsg->msg != WM_QUIT)
        return TRUE;
    if (api::core()->nested_loops() == 0)
        wm::announce_application_end();
    return FALSE;
}

BOOL WinPeekMsg(HAB hab, PQMSG pqmsg, HWND hwndFilter, ULONG msgFilterFirst, ULONG msgFilterLast,
                ULONG fl) {
    if (!anchor_ok(hab))
        return FALSE;
    if (!pqmsg || (hwndFilter && !api::window(hwndFilter)))
        return api::fail(pqmsg ? PMERR_INVALID_HWND : PMERR_INVALID_PARAMETER, FALSE);
    const auto m =
        next_message({hwndFilter, msgFilterFirst, msgFilterLast},
                     (fl & PM_REMOVE) ? Removal::Remove : Removal::Keep, Blocking::NoWait);
    if (!m)
        return FALSE;
    *pqmsg = *m;
    return TRUE;
}

MRESULT WinDispatchMsg(HAB hab, PQMSG pqmsg) {
    if (!anchor_ok(hab))
        return nullptr;
    if (!pqmsg)
        return api::fail(PMERR_INVALID_PARAMETER, nullptr);
    // A message for a window destroyed since it was queued, or for no window, goes nowhere.
    Window* w = pqmsg->hwnd ? wm::find(pqmsg->hwnd) : nullptr;
    return w ? wm::send(*w, pqmsg->msg, pqmsg->mp1, pqmsg->mp2) : nullptr;
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = api::window(hwnd);
    return w ? wm::send(*w, msg, mp1, mp2) : nullptr;
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (!api::core())
        return FALSE;
    if (hwnd != NULLHANDLE && !api::window(hwnd))
        return FALSE;
    wm::post(hwnd ? wm::find(hwnd)->handle : NULLHANDLE, msg, mp1, mp2);
    return TRUE;
}

BOOL WinPostQueueMsg(HMQ hmq, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Core* s = api::core();
    if (!s)
        return FALSE;
    if (hmq == NULLHANDLE || hmq != s->queue().handle())
        return api::fail(PMERR_INVALID_HMQ, FALSE);
    wm::post(NULLHANDLE, msg, mp1, mp2);
    return TRUE;
}

BOOL WinInSendMsg(HAB) {
    // One thread: a message is never sent to us from another queue.
    return FALSE;
}

ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG idTimer, ULONG dtTimeout) {
    if (!anchor_ok(hab))
        return 0;
    if (hwnd != NULLHANDLE) {
        Window* w = api::ordinary_window(hwnd);
        if (!w)
            return 0;
        if (idTimer == 0 || idTimer > TID_USERMAX)
            return api::fail(PMERR_INVALID_TIMER, 0U);
        hwnd = w->handle;
    }
    Core& s = wm::sys();
    return s.timers().start(hwnd, idTimer, dtTimeout, s.host().now());
}

BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG idTimer) {
    if (!anchor_ok(hab))
        return FALSE;
    if (hwnd != NULLHANDLE) {
        Window* w = api::window(hwnd);
        if (!w)
            return FALSE;
        hwnd = w->handle;
    }
    if (!wm::sys().timers().stop(hwnd, idTimer))
        return api::fail(PMERR_INVALID_TIMER, FALSE);
    return TRUE;
}

ULONG WinGetCurrentTime(HAB hab) {
    if (!anchor_ok(hab))
        return 0;
    return static_cast<ULONG>(wm::sys().host().now());
}
