// A pipe written from another thread a moment after it is made, as a signal handler would.
#pragma once

#include <thread>

namespace corvane::test {

// What an end signal does to pm's pipe while pm waits: one byte, 100 ms after construction.
class LateWrite {
public:
    LateWrite();
    // Waits for the write, then closes both ends.
    ~LateWrite();
    // Owns the pipe and the writing thread.
    LateWrite(const LateWrite&) = delete;
    LateWrite& operator=(const LateWrite&) = delete;

    bool made() const { return ends_[0] >= 0; }
    int read_end() const { return ends_[0]; }

private:
    int ends_[2] = {-1, -1};
    std::thread writer_;
};

} // namespace corvane::test
