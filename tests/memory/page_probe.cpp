// Finds out, without faulting, whether the process may read or write a byte, and proves with
// a real touch that a fault is raised where it may not.
#include "page_probe.h"

#include <csetjmp>
#include <csignal>
#include <unistd.h>

namespace pm::test {

namespace {

sigjmp_buf g_fault_jump;

void on_fault(int) {
    siglongjmp(g_fault_jump, 1);
}

// A pipe closed when the probe is done.
struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() {
        if (pipe(fd) != 0)
            fd[0] = fd[1] = -1;
    }
    ~Pipe() {
        for (int f : fd)
            if (f >= 0)
                close(f);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
};

} // namespace

PageAccess probe(const void* address) {
    Pipe p;
    if (p.fd[0] < 0)
        return PageAccess::None;
    // Kernel reads the byte: fails with EFAULT when it is not readable.
    if (write(p.fd[1], address, 1) != 1)
        return PageAccess::None;
    // Kernel writes the same byte back: fails with EFAULT when it is not writable.
    if (read(p.fd[0], const_cast<void*>(address), 1) != 1)
        return PageAccess::Read;
    return PageAccess::ReadWrite;
}

bool read_faults(const void* address) {
    struct sigaction on {
    }, old{};
    on.sa_handler = on_fault;
    sigemptyset(&on.sa_mask);
    sigaction(SIGSEGV, &on, &old);
    volatile bool faulted = true;
    if (sigsetjmp(g_fault_jump, 1) == 0) {
        (void)*static_cast<const volatile unsigned char*>(address);
        faulted = false;
    }
    sigaction(SIGSEGV, &old, nullptr);
    return faulted;
}

} // namespace pm::test
