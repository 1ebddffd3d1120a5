// The one context object of the window system: every PM API call reaches its state here.
#pragma once

#include "pm/pmtypes.h"

#include <memory>

namespace pm {

class Host;
class AtomTable;
class MemoryManager;
class Profiles;
class Clipboard;
class Drawing;
class WindowTable;
class ClassTable;
class MessageQueue;
class TimerTable;
struct InputState;

// Everything pm knows lives in one System, so that a test can build a fresh one. The API
// functions reach it through System::current(); there is at most one at a time.
//
// Services are owned here and constructed by System's constructor; each service is a plain
// class that can also be built and tested on its own. A service whose library is not part of
// the build is absent: its accessor then ends the program with a message saying so.
class System {
public:
    explicit System(std::unique_ptr<Host> host);
    ~System();
    // The System is the identity of the running window system: never copied or moved.
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    // The installed System, or nullptr when none exists.
    static System* current();

    Host& host();
    AtomTable& atoms();
    MemoryManager& memory();
    Profiles& profiles();
    Clipboard& clipboard();
    // Whether the clipboard service is part of this build (the event pump asks).
    bool has_clipboard() const;
    // Fonts, the GPI and window surfaces; absent in a build without the drawing library.
    Drawing& drawing();
    bool has_drawing() const;

    // The window manager's parts.
    WindowTable& windows();
    ClassTable& classes();
    MessageQueue& queue();
    TimerTable& timers();
    InputState& input();

    // The host's display has gone: the host is set aside for good, never called or destroyed
    // again (its teardown would talk to the dead connection), and a host that shows nothing
    // takes its place for what is left to do before the process ends.
    void abandon_host();
    // Writes the profile changes held for the running message now, whatever the depth.
    void commit_profile_writes();

    // From now on SIGTERM, SIGINT and SIGHUP ask the application to end (EndSignals); for the
    // System of the program itself, not for every System a test makes.
    void watch_end_signals();
    // Whether such a signal arrived since the last call.
    bool take_end_signal();

    // WinGetLastError's storage: the last failure's PMERR_, cleared when read.
    void set_error(ERRORID id);
    ERRORID take_error();

    // The anchor block handed out by WinInitialize (NULLHANDLE before and after).
    HAB anchor() const;
    void set_anchor(HAB hab);

    // How many window procedures are running (sends nest). Records of destroyed windows are
    // freed, and the profile writes made meanwhile reach the disk, when this drops back to
    // zero.
    int dispatch_depth() const;
    void enter_dispatch();
    void leave_dispatch();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace pm
