// The one context object of the window system: every PM API call reaches its state here.
#pragma once

#include <memory>

namespace pm {

class Host;
class AtomTable;
class MemoryManager;
class Profiles;
class Clipboard;

// Everything pm knows lives in one System, so that a test can build a fresh one. The API
// functions reach it through System::current(); there is at most one at a time.
//
// Services are owned here and constructed by System's constructor; each service is a plain
// class that can also be built and tested on its own.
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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace pm
