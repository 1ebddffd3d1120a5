// The handle table of windows: creation of handles, lookup with checks, deferred freeing.
#pragma once

#include "core/window.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace pm {

class WindowTable {
public:
    WindowTable();
    // Windows hold handles to each other; the table is the one owner of every record.
    WindowTable(const WindowTable&) = delete;
    WindowTable& operator=(const WindowTable&) = delete;

    // The live window of a handle, or nullptr for a stale, foreign or null handle.
    // HWND_DESKTOP and HWND_OBJECT resolve to the desktop and object windows.
    Window* find(HWND hwnd);
    Window& desktop() { return *find(desktop_); }
    Window& object() { return *find(object_); }

    // Takes a new record, gives it its handle and returns it; nullptr when the table is full.
    Window* add(std::unique_ptr<Window> window);
    // The handle stops resolving at once; the record itself stays readable until collect(),
    // so a procedure that destroys its own window can return through pm safely.
    void retire(HWND hwnd);
    // Frees retired records. Called when no window procedure is running.
    void collect();

    // Handles of all live windows, in no particular order (a copy: callers may send messages).
    std::vector<HWND> handles() const;

private:
    struct Slot {
        std::uint32_t generation = 1;
        std::unique_ptr<Window> window;
    };
    std::vector<Slot> slots_;         // index 0 unused: no handle has index 0
    std::vector<std::uint32_t> free_; // reused oldest first, so a stale handle is rarely reissued
    std::size_t free_head_ = 0;
    std::vector<std::unique_ptr<Window>> retired_;
    HWND desktop_ = NULLHANDLE;
    HWND object_ = NULLHANDLE;
};

} // namespace pm
