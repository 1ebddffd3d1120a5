// A table of owned objects behind checked 32-bit handles (presentation spaces, bitmaps).
#pragma once

#include "core/handle.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pm::gpi {

// The kinds of handle the GPI hands out, beside the window manager's (core/handle.h).
inline constexpr HandleKind kPresentationSpaceKind = static_cast<HandleKind>(0xC);
inline constexpr HandleKind kBitmapKind = static_cast<HandleKind>(0xD);

// A handle names a slot and the slot's generation: once the object is removed the slot's
// generation moves on, so the old handle (stale) and handles of another kind (foreign) find
// nothing instead of reaching whatever lives in the slot now.
template <class T>
class HandleTable {
public:
    explicit HandleTable(HandleKind kind) : kind_(kind) {}

    // NULLHANDLE when every slot is taken.
    std::uint32_t add(std::unique_ptr<T> object) {
        std::uint32_t index = 0;
        while (index < slots_.size() && slots_[index].object)
            ++index;
        if (index >= kHandleSlots)
            return 0;
        if (index == slots_.size())
            slots_.emplace_back();
        slots_[index].object = std::move(object);
        ++live_;
        return make_handle(kind_, slots_[index].generation, index);
    }

    T* find(std::uint32_t handle) const {
        const HandleParts parts = split_handle(handle);
        if (parts.kind != kind_ || parts.index >= slots_.size())
            return nullptr;
        const Slot& slot = slots_[parts.index];
        return slot.generation == parts.generation ? slot.object.get() : nullptr;
    }

    // The object, taken out of the table; null for a handle that finds nothing.
    std::unique_ptr<T> remove(std::uint32_t handle) {
        if (find(handle) == nullptr)
            return nullptr;
        Slot& slot = slots_[split_handle(handle).index];
        slot.generation = (slot.generation + 1) % kHandleGenerations;
        --live_;
        return std::move(slot.object);
    }

    std::size_t live() const { return live_; }

private:
    struct Slot {
        std::unique_ptr<T> object;
        // Starts at 1 so that no handle of a fresh slot has the value of a small constant.
        std::uint32_t generation = 1;
    };
    HandleKind kind_;
    std::vector<Slot> slots_;
    std::size_t live_ = 0;
};

} // namespace pm::gpi
