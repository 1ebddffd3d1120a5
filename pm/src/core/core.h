// The window system's context: the window manager's state and the registry of its services.
#pragma once

#include "core/input_filter.h"
#include "core/service.h"
#include "pm/pmtypes.h"

#include <cassert>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pm {

class Host;
struct ClipboardChangedEvent;
class WindowTable;
class ClassTable;
class MessageQueue;
class TimerTable;
struct InputState;

// Everything the window manager knows lives in one Core, so that a test can build a fresh one.
// The API functions reach it through Core::current(); there is at most one at a time.
//
// The services (atoms, memory, the GPI, the controls...) live in their own libraries above the
// core. pm::System installs all of them; a unit test may build a bare Core and install only
// the services it tests. Where the core must reach a service, it offers a hook that the
// service sets when it is installed, so that no core file names a service.
class Core {
public:
    explicit Core(std::unique_ptr<Host> host);
    virtual ~Core();
    // The Core is the identity of the running window system: never copied or moved.
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    // The installed Core, or nullptr when none exists.
    static Core* current();

    Host& host();

    // The installed service of type S; it must have been installed.
    template <class S>
    S& service() {
        S* s = find_service<S>();
        assert(s && "the service is not installed in this Core");
        return *s;
    }
    // Takes ownership; services are destroyed in reverse order of installation, before the
    // windows and the host. Each type is installed once.
    template <class S>
    S& install(std::unique_ptr<S> service) {
        assert(service && !find_service<S>());
        S& ref = *service;
        services_.push_back({&service_key<S>, std::move(service)});
        return ref;
    }

    // The window manager's parts.
    WindowTable& windows();
    ClassTable& classes();
    MessageQueue& queue();
    TimerTable& timers();
    InputState& input();

    // WinGetLastError's storage: the last failure's PMERR_, cleared when read.
    void set_error(ERRORID id);
    ERRORID take_error();

    // The anchor block handed out by WinInitialize (NULLHANDLE before and after).
    HAB anchor() const;
    void set_anchor(HAB hab);

    // How many window procedures are running (sends nest). Records of destroyed windows are
    // freed, and the message handling hooks run, when this rises from and drops back to zero.
    int dispatch_depth() const;
    void enter_dispatch();
    void leave_dispatch();

    // How many message loops run inside another one (a modal dialog's). Their WinGetMsg hands
    // WM_QUIT back without announcing the application's end: the loop outside, which gets the
    // WM_QUIT again, does that once.
    int nested_loops() const;
    void enter_nested_loop();
    void leave_nested_loop();

    // The host's display has gone: the host is set aside for good, never called or destroyed
    // again (its teardown would talk to the dead connection), and a host that shows nothing
    // takes its place for what is left to do before the process ends.
    void abandon_host();

    // From now on SIGTERM, SIGINT and SIGHUP ask the application to end (EndSignals); for the
    // System of the program itself, not for every one a test makes.
    void watch_end_signals();
    // Whether such a signal arrived since the last call.
    bool take_end_signal();

    // ---- Hooks that services set when they are installed.

    // Another program changed the desktop clipboard (the clipboard service takes it); without
    // a receiver the change is dropped.
    using DesktopClipboardReceiver = std::function<void(ClipboardChangedEvent change)>;
    void set_desktop_clipboard_receiver(DesktopClipboardReceiver receiver);
    void desktop_clipboard_changed(ClipboardChangedEvent change);

    // One message's handling: `begins` runs when the outermost window procedure starts,
    // `ends` after it has returned, so that a service can do what one message asks as one
    // step (the profiles write each file once). Without hooks nothing runs.
    void set_message_handling_hooks(std::function<void()> begins, std::function<void()> ends);
    // Runs `ends` now if a handling is in progress, for a process that must end inside one.
    void end_message_handling_now();

    // The pre-dispatch point: filters run in the order they were added (so in the order the
    // System installs their services) on each input message the loop is about to return.
    void add_input_filter(InputFilter filter);
    // Runs the filters on `msg`; Consumed as soon as one consumes it.
    FilterOutcome filter_input(QMSG& msg);

private:
    // Destroys the services, last installed first, the hooks into them before.
    void remove_services();

    // One address per service type, so that a lookup (every API call makes one) compares
    // pointers only.
    template <class S>
    static constexpr char service_key = 0;

    template <class S>
    S* find_service() {
        for (const auto& [key, s] : services_)
            if (key == &service_key<S>)
                return static_cast<S*>(s.get());
        return nullptr;
    }

    struct State;
    std::unique_ptr<State> state_;
    struct Entry {
        const char* key;
        std::unique_ptr<Service> service;
    };
    std::vector<Entry> services_;
};

} // namespace pm
