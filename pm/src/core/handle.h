// 32-bit handles: a kind tag, a generation and a slot index, so that a stale or foreign
// handle is recognised on every call instead of reaching the wrong object.
#pragma once

#include <cstdint>

namespace pm {

// The tag keeps the kinds apart (an HMQ passed as an HWND is refused) and keeps every handle
// clear of the small constants HWND_DESKTOP ... HWND_BOTTOM.
enum class HandleKind : std::uint32_t { Window = 0x8, Queue = 0x9, Anchor = 0xA, Pointer = 0xB };

struct HandleParts {
    HandleKind kind;
    std::uint32_t generation; // 12 bits
    std::uint32_t index;      // 16 bits
};

inline constexpr std::uint32_t kHandleGenerations = 0x1000;
inline constexpr std::uint32_t kHandleSlots = 0x10000;

constexpr std::uint32_t make_handle(HandleKind kind, std::uint32_t generation,
                                    std::uint32_t index) {
    return (std::uint32_t(kind) << 28) | ((generation % kHandleGenerations) << 16) |
           (index % kHandleSlots);
}

// A new serial for an anchor block or a queue handle: never the same twice in a process.
std::uint32_t next_handle_serial();

constexpr HandleParts split_handle(std::uint32_t h) {
    return {HandleKind(h >> 28), (h >> 16) & 0xFFF, h & 0xFFFF};
}

} // namespace pm
