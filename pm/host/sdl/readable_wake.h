// Wakes the SDL host's wait once a file descriptor becomes readable.
#pragma once

#include <functional>
#include <thread>

namespace pm::sdl {

// SDL's wait cannot watch a descriptor, so a thread of its own does: once `fd` is readable it
// calls `wake` (which pushes an SDL event) and ends. The descriptor is left unread for its
// owner. Once is enough: a second signal to end the program ends it without pm.
class ReadableWake {
public:
    ReadableWake(int fd, std::function<void()> wake);
    // Stops the thread if it still waits.
    ~ReadableWake();
    // Owns the thread and its stop pipe.
    ReadableWake(const ReadableWake&) = delete;
    ReadableWake& operator=(const ReadableWake&) = delete;

private:
    int stop_[2] = {-1, -1};
    std::thread thread_;
};

} // namespace pm::sdl
