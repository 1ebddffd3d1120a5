// SIGTERM, SIGINT and SIGHUP as the desktop's request to end the application.
#pragma once

namespace pm {

// While one exists, the first of these signals is not fatal: it is noted through a pipe that
// the host's wait watches (async-signal-safe: the handler only writes one byte), and the event
// pump turns it into the close request that the window manager's close button makes, so the
// program saves and ends as it does when the user closes it. A second signal, once the first
// was taken, ends the process at once by the signal's default action: a program that hangs
// while ending can still be stopped.
//
// One at a time per process (the handlers know only one pipe); the old handlers come back
// when it goes.
class EndSignals {
public:
    EndSignals();
    ~EndSignals();
    // Owns the pipe and the process's handlers.
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // Readable once a signal has arrived; -1 when the pipe could not be made.
    int wake_fd() const;
    // Whether a signal arrived since the last call.
    bool take();
};

} // namespace pm
