// What an agent's thread does first.
#pragma once

#include <signal.h>

namespace pm::cliptext {

// A write to a peer that has gone (the X server, a reader that closed its pipe) raises SIGPIPE
// in the writing thread; blocked here, it stays pending on this thread and the write fails with
// an error instead, which the agent handles.
inline void block_sigpipe_on_this_thread() {
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
}

} // namespace pm::cliptext
