// The window system's context: the window manager's state and the registry of its services.
#include "core/core.h"

#include "core/display_loss.h"
#include "core/end_signals.h"
#include "core/gone_host.h"
#include "core/input_state.h"
#include "core/message_queue.h"
#include "core/timers.h"
#include "core/window_class.h"
#include "core/window_table.h"
#include "host/host.h"

namespace pm {

namespace {
// Set for the whole life of the Core, including its teardown, so that services being destroyed can
// still reach it through Core::current().
Core* g_current = nullptr;
} // namespace

// Members are destroyed in reverse order: the host goes last, since anything may still tell it
// something while going. The services go before all of this (see ~Core).
struct Core::State {
    std::unique_ptr<Host> host;
    WindowTable windows;
    ClassTable classes;
    MessageQueue queue;
    TimerTable timers;
    InputState input;
    ERRORID last_error = PMERR_OK;
    HAB anchor = NULLHANDLE;
    int dispatch_depth = 0;
    int nested_loops = 0;
    DesktopClipboardReceiver desktop_clipboard;
    std::vector<InputFilter> input_filters;
    std::function<void()> handling_begins;
    std::function<void()> handling_ends;
    bool handling_ended_early = false;       // end_message_handling_now() ran for this one
    std::unique_ptr<EndSignals> end_signals; // only while watched
};

Core::Core(std::unique_ptr<Host> host) {
    assert(host);
    assert(!g_current && "only one pm::Core at a time");
    // Published before the State exists: until make_unique below has returned, Core::current()
    // answers, but the accessors have no state to read.
    g_current = this;
    state_ = std::make_unique<State>();
    state_->host = std::move(host);
    state_->host->on_display_lost(&end_after_display_loss);
    // The window table already holds the desktop window at this point; it gets the host's screen
    // size with its origin at 0, 0.
    const Size screen = state_->host->screen_size();
    state_->windows.desktop().rect = Rect::from_size(0, 0, screen.width, screen.height);
}

Core::~Core() {
    // The services go while the State is still whole, so their destructors can use windows, timers
    // and the host. reset() clears the pointer before it deletes, so the State's own members must
    // not come back through the accessors while they go.
    remove_services();
    state_.reset();
    g_current = nullptr;
}

void Core::remove_services() {
    // The hooks point into the services: none may run once these start to go.
    state_->desktop_clipboard = nullptr;
    state_->input_filters.clear();
    state_->handling_begins = nullptr;
    state_->handling_ends = nullptr;
    // Popping one at a time fixes the order, newest first, which destroying the vector as a whole
    // would not promise. A service can thus still use those installed before it.
    while (!services_.empty())
        services_.pop_back();
}

Core* Core::current() {
    return g_current;
}

Host& Core::host() {
    return *state_->host;
}

WindowTable& Core::windows() {
    return state_->windows;
}
ClassTable& Core::classes() {
    return state_->classes;
}
MessageQueue& Core::queue() {
    return state_->queue;
}
TimerTable& Core::timers() {
    return state_->timers;
}
InputState& Core::input() {
    return state_->input;
}

void Core::set_error(ERRORID id) {
    state_->last_error = id;
}
ERRORID Core::take_error() {
    // Reading clears the error, so a second call without a new failure in between returns
    // PMERR_OK.
    const ERRORID id = state_->last_error;
    state_->last_error = PMERR_OK;
    return id;
}

HAB Core::anchor() const {
    return state_->anchor;
}
void Core::set_anchor(HAB hab) {
    state_->anchor = hab;
}

int Core::nested_loops() const {
    return state_->nested_loops;
}
void Core::enter_nested_loop() {
    ++state_->nested_loops;
}
void Core::leave_nested_loop() {
    --state_->nested_loops;
}

int Core::dispatch_depth() const {
    return state_->dispatch_depth;
}
void Core::enter_dispatch() {
    // The old depth is compared: only the step from 0 to 1 starts a handling, and nested sends
    // just count.
    if (state_->dispatch_depth++ > 0)
        return;
    state_->handling_ended_early = false;
    if (state_->handling_begins)
        state_->handling_begins();
}
void Core::leave_dispatch() {
    // Destroyed windows' records are freed only here, at depth 0, because a procedure further out
    // may still hold a pointer to one.
    if (--state_->dispatch_depth > 0)
        return;
    state_->windows.collect();
    // The depth is already 0 when the hook runs, so an enter_dispatch() from inside it starts a
    // new handling of its own.
    if (state_->handling_ends && !state_->handling_ended_early)
        state_->handling_ends();
}

void Core::set_message_handling_hooks(std::function<void()> begins, std::function<void()> ends) {
    state_->handling_begins = std::move(begins);
    state_->handling_ends = std::move(ends);
}
void Core::end_message_handling_now() {
    if (state_->dispatch_depth == 0 || state_->handling_ended_early)
        return;
    // Set before the hook runs, so that a call from inside the hook returns at once and
    // leave_dispatch() does not run it a second time.
    state_->handling_ended_early = true;
    if (state_->handling_ends)
        state_->handling_ends();
}

void Core::abandon_host() {
    // Leaked on purpose: the process ends moments later, and the dead host's destructor would
    // wait on its dead connection.
    const Size screen = state_->host->screen_size();
    // The screen size had to be read before this, since the replacement reports it in the old
    // host's place. References to the old host stay valid because the object is never deleted.
    static_cast<void>(state_->host.release());
    state_->host = std::make_unique<GoneHost>(screen);
}

void Core::watch_end_signals() {
    // A second call keeps the existing watcher and does not register its descriptor with the host
    // again.
    if (state_->end_signals)
        return;
    state_->end_signals = std::make_unique<EndSignals>();
    // With a negative descriptor the host is not woken, and a signal is noticed only when
    // take_end_signal() is next called.
    if (state_->end_signals->wake_fd() >= 0)
        state_->host->wake_on_readable(state_->end_signals->wake_fd());
}
bool Core::take_end_signal() {
    return state_->end_signals && state_->end_signals->take();
}

void Core::set_desktop_clipboard_receiver(DesktopClipboardReceiver receiver) {
    state_->desktop_clipboard = std::move(receiver);
}
void Core::desktop_clipboard_changed(ClipboardChangedEvent change) {
    if (state_->desktop_clipboard)
        state_->desktop_clipboard(std::move(change));
}

void Core::add_input_filter(InputFilter filter) {
    state_->input_filters.push_back(std::move(filter));
}
FilterOutcome Core::filter_input(QMSG& msg) {
    // A filter must not add another one while it runs: push_back could move the vector's storage
    // under this loop.
    for (const InputFilter& filter : state_->input_filters)
        if (filter(msg) == FilterOutcome::Consumed)
            return FilterOutcome::Consumed;
    return FilterOutcome::Pass;
}

} // namespace pm
