// One xcb connection with the atoms and the hidden window that all clipboard traffic goes through.
#pragma once

#include "cliptext/deadline.h"

#include <xcb/xcb.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pm::x11 {

using cliptext::Clock;
using cliptext::earliest;
using cliptext::Millis;
using cliptext::TimePoint;

// xcb hands out events and replies allocated with malloc.
struct MallocDeleter {
    void operator()(void* p) const { std::free(p); }
};
using EventPtr = std::unique_ptr<xcb_generic_event_t, MallocDeleter>;
using PropertyReply = std::unique_ptr<xcb_get_property_reply_t, MallocDeleter>;

// Atoms that are not predefined by the core protocol (STRING, ATOM and INTEGER are).
struct Atoms {
    xcb_atom_t clipboard = XCB_NONE;
    xcb_atom_t targets = XCB_NONE;
    xcb_atom_t timestamp = XCB_NONE;
    xcb_atom_t multiple = XCB_NONE;
    xcb_atom_t atom_pair = XCB_NONE;
    xcb_atom_t incr = XCB_NONE;
    xcb_atom_t utf8_string = XCB_NONE;
    xcb_atom_t text = XCB_NONE;
    xcb_atom_t text_plain = XCB_NONE;
    xcb_atom_t text_plain_utf8 = XCB_NONE;
    xcb_atom_t clipboard_manager = XCB_NONE;
    xcb_atom_t save_targets = XCB_NONE;
    xcb_atom_t net_wm_pid = XCB_NONE;
    // Offered beside the text of an automatic write (host.h's kAutomaticWriteMarker).
    xcb_atom_t automatic_write = XCB_NONE;
    // A zero-length append to this property on our window yields a server timestamp.
    xcb_atom_t stamp_property = XCB_NONE;
    // Where we list the targets a clipboard manager should save.
    xcb_atom_t handoff_property = XCB_NONE;
    // Reads rotate through these, so a late reply to a superseded read cannot land in a new one.
    std::array<xcb_atom_t, 4> read_properties{};
};

enum class DeleteAfterRead { No, Yes };

// Whether XFixes selection notices are required (the agent) or not used (the keeper).
enum class NeedXFixes { No, Yes };

class XConnection;

struct XOpenResult {
    std::unique_ptr<XConnection> connection; // null when the display could not be used
    std::string error;                       // why, when connection is null
};

class XConnection {
public:
    // Connects to display_name (nullptr: $DISPLAY), creates our hidden window and interns atoms.
    static XOpenResult open(const char* display_name, NeedXFixes xfixes);

    // The connection and window are owned here and must not be duplicated.
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    ~XConnection();

    xcb_connection_t* get() const { return connection_; }
    xcb_window_t window() const { return window_; }
    const Atoms& atoms() const { return atoms_; }
    int fd() const { return xcb_get_file_descriptor(connection_); }
    bool broken() const { return xcb_connection_has_error(connection_) != 0; }
    // Response type of XFixes SelectionNotify events (0 when XFixes was not asked for).
    std::uint8_t xfixes_selection_event() const { return xfixes_selection_event_; }
    // The largest property payload one ChangeProperty request can carry; larger texts go INCR.
    std::size_t max_property_bytes() const { return max_property_bytes_; }

    // The next event: first those set aside during a synchronous call, then xcb's.
    EventPtr next_event();
    // True when an event is already waiting in memory, so poll() on the socket would miss it.
    bool has_queued_event();
    void flush() { xcb_flush(connection_); }

    // A current server timestamp, as ICCCM wants for SetSelectionOwner (never CurrentTime).
    // Blocks for one round trip; events that arrive meanwhile are kept for next_event().
    std::optional<xcb_timestamp_t> server_time();

    // The whole property (one request, up to 256 MiB); null when the window has gone.
    PropertyReply read_property(xcb_window_t window, xcb_atom_t property, DeleteAfterRead del);

    xcb_window_t selection_owner(xcb_atom_t selection);

private:
    XConnection() = default;

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = XCB_NONE;
    Atoms atoms_;
    std::uint8_t xfixes_selection_event_ = 0;
    std::size_t max_property_bytes_ = 0;
    std::deque<EventPtr> set_aside_;
};

// Interns one atom with a round trip of its own; XCB_NONE when the server gave no answer.
xcb_atom_t intern_atom(xcb_connection_t* c, std::string_view name);

// Answers a SelectionRequest: a SelectionNotify to the requestor that names `property`
// (XCB_NONE: refused). The caller flushes.
void send_selection_notify(xcb_connection_t* c, const xcb_selection_request_event_t& request,
                           xcb_atom_t property);

// The response type of an event without the "sent by SendEvent" bit.
inline std::uint8_t event_type(const xcb_generic_event_t& event) {
    return event.response_type & 0x7f;
}

// X timestamps wrap after 49.7 days; compare them as ICCCM clients do, modulo 2^32.
inline bool time_before(xcb_timestamp_t a, xcb_timestamp_t b) {
    return static_cast<std::int32_t>(a - b) < 0;
}

inline std::string_view property_bytes(const xcb_get_property_reply_t& reply) {
    return {static_cast<const char*>(xcb_get_property_value(&reply)),
            static_cast<std::size_t>(xcb_get_property_value_length(&reply))};
}

} // namespace pm::x11
