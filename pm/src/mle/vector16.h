// The 16-byte vector that the text kernels scan with (GCC/Clang vector extensions, so any
// target builds them).
#pragma once

#include <cstring>

namespace pm::mle {

using V16 = unsigned char __attribute__((vector_size(16)));

// The 16 bytes at `p`, which need not be aligned.
inline V16 load16(const char* p) {
    V16 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

} // namespace pm::mle
