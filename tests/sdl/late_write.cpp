// A pipe written from another thread a moment after it is made, as a signal handler would.
#include "late_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>

namespace corvane::test {

LateWrite::LateWrite() {
    if (::pipe2(ends_, O_CLOEXEC | O_NONBLOCK) != 0) {
        ends_[0] = ends_[1] = -1;
        return;
    }
    writer_ = std::thread([fd = ends_[1]] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        static_cast<void>(::write(fd, "x", 1));
    });
}

LateWrite::~LateWrite() {
    if (writer_.joinable()) {
        writer_.join();
    }
    for (const int fd : ends_) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

} // namespace corvane::test
