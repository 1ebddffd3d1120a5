// Finds out, without faulting, whether the process may read or write a byte, and proves with
// a real touch that a fault is raised where it may not.
#pragma once

#include <cstddef>

namespace pm::test {

enum class PageAccess { None, Read, ReadWrite };

// Asks the kernel to copy the byte out and back in through a pipe: it answers EFAULT instead of
// raising a fault, so this can look at any address. The byte keeps its value.
PageAccess probe(const void* address);

// Reads the byte with the processor and reports whether that raised SIGSEGV.
bool read_faults(const void* address);

} // namespace pm::test
