// The handle table of windows: creation of handles, lookup with checks, deferred freeing.
#include "core/window_table.h"

#include "core/handle.h"

namespace pm {

// Owns every window record and hands out handles made of a slot index and a generation. The
// constructor adds the desktop and object windows through add(), as slots 1 and 2. retire() raises
// the slot's generation, so old handles stop matching in find(), and parks the record until
// collect() frees it.
WindowTable::WindowTable() : slots_(1) {
    // The object window is never shown: windows below it exist only to receive messages.
    auto make_root = [this](ULONG style) {
        auto w = std::make_unique<Window>();
        w->style = style;
        return add(std::move(w))->handle;
    };
    desktop_ = make_root(WS_VISIBLE | WS_CLIPCHILDREN);
    object_ = make_root(0);
}

Window* WindowTable::find(HWND hwnd) {
    if (hwnd == HWND_DESKTOP)
        hwnd = desktop_;
    else if (hwnd == HWND_OBJECT)
        hwnd = object_;
    const HandleParts parts = split_handle(hwnd);
    if (parts.kind != HandleKind::Window || parts.index == 0 || parts.index >= slots_.size())
        return nullptr;
    Slot& slot = slots_[parts.index];
    // Both tests are needed: an empty slot has no window, and a reused one has a newer generation
    // than a stale handle.
    if (!slot.window || slot.generation % kHandleGenerations != parts.generation)
        return nullptr;
    return slot.window.get();
}

Window* WindowTable::add(std::unique_ptr<Window> window) {
    std::uint32_t index;
    if (free_head_ < free_.size()) {
        index = free_[free_head_++];
        // free_ is a queue read through free_head_: with {5, 9} it yields 5, then 9, and is
        // emptied once the head reaches the end.
        if (free_head_ == free_.size()) {
            free_.clear();
            free_head_ = 0;
        }
    } else if (slots_.size() < kHandleSlots) {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    } else {
        return nullptr;
    }
    Slot& slot = slots_[index];
    window->handle = make_handle(HandleKind::Window, slot.generation, index);
    slot.window = std::move(window);
    return slot.window.get();
}

void WindowTable::retire(HWND hwnd) {
    Window* w = find(hwnd);
    // Compares the record's handle, since find() also accepts HWND_DESKTOP and HWND_OBJECT.
    if (!w || w->handle == desktop_ || w->handle == object_)
        return;
    const std::uint32_t index = split_handle(w->handle).index;
    Slot& slot = slots_[index];
    w->life = Lifecycle::Retired;
    // Moving the unique_ptr leaves the record at its address, so pointers held by callers stay
    // valid until collect().
    retired_.push_back(std::move(slot.window));
    slot.generation = (slot.generation + 1) % kHandleGenerations;
    free_.push_back(index);
}

void WindowTable::collect() {
    retired_.clear();
}

std::vector<HWND> WindowTable::handles() const {
    std::vector<HWND> out;
    for (const Slot& slot : slots_)
        if (slot.window)
            out.push_back(slot.window->handle);
    return out;
}

} // namespace pm
