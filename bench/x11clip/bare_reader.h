// The floor for reading the clipboard: a bare XFixes-and-INCR reader with nothing else to do.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace corvane::bench {

using Millis = std::chrono::milliseconds;

class BareReader {
public:
    // Null when the display cannot be opened or lacks XFixes.
    static std::unique_ptr<BareReader> connect(const std::string& display);

    // Owns an xcb connection.
    BareReader(const BareReader&) = delete;
    BareReader& operator=(const BareReader&) = delete;
    ~BareReader();

    // Waits for the next CLIPBOARD owner-change notice.
    bool wait_owner_change(Millis timeout);
    // CLIPBOARD as UTF8_STRING, INCR included; no fallbacks, no checks beyond what INCR needs.
    // The text lands in one buffer that is kept from read to read, so that no allocation or
    // page fault counts against the floor; null when the read failed.
    const std::string* read(Millis timeout);

private:
    BareReader() = default;
    // The next event, or null once the deadline has passed.
    xcb_generic_event_t* next_event(std::chrono::steady_clock::time_point deadline);
    bool read_incr(std::size_t announced, std::chrono::steady_clock::time_point deadline);

    xcb_connection_t* c_ = nullptr;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t clipboard_ = XCB_NONE;
    xcb_atom_t utf8_ = XCB_NONE;
    xcb_atom_t incr_ = XCB_NONE;
    xcb_atom_t property_ = XCB_NONE;
    std::uint8_t xfixes_notify_ = 0;
    std::string text_;
};

} // namespace corvane::bench
