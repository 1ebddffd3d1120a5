// A bare clipboard reader in plain xcb: XFixes notice, ConvertSelection, GetProperty, INCR.
#include "bare_reader.h"

#include <xcb/xfixes.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>

namespace corvane::bench {

namespace {

using Clock = std::chrono::steady_clock;

// The 0 asks the server to create the atom when no client has used the name yet, so XCB_NONE comes
// back only when the request itself fails. Waits for the server's reply, which xcb allocates with
// malloc and leaves to the caller to free.
xcb_atom_t intern(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

// Reads and deletes the property in a single request. The delete matters for INCR, where it is the
// signal for the owner to send the next chunk. The length counts 4-byte units, so 64u << 20 allows
// 256 MiB in one reply. The caller frees the result.
xcb_get_property_reply_t* take_property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t p) {
    return xcb_get_property_reply(
        c, xcb_get_property(c, 1, w, p, XCB_GET_PROPERTY_TYPE_ANY, 0, 64u << 20), nullptr);
}

} // namespace

std::unique_ptr<BareReader> BareReader::connect(const std::string& display) {
    std::unique_ptr<BareReader> r(new BareReader());
    // xcb_connect returns a connection object even on failure, so the error check below is what
    // detects a bad display, and the destructor can disconnect on the early return too.
    r->c_ = xcb_connect(display.c_str(), nullptr);
    xcb_connection_t* c = r->c_;
    const xcb_query_extension_reply_t* ext =
        xcb_connection_has_error(c) ? nullptr : xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!ext || !ext->present) {
        return nullptr;
    }
    // XFixes expects a client to state its version before any other request; only the exchange
    // matters, so the reply is dropped.
    std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 1, 0), nullptr));
    // The server assigns extension event codes at run time, so the notice's code is an offset from
    // first_event.
    r->xfixes_notify_ = static_cast<std::uint8_t>(ext->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    r->clipboard_ = intern(c, "CLIPBOARD");
    r->utf8_ = intern(c, "UTF8_STRING");
    r->incr_ = intern(c, "INCR");
    r->property_ = intern(c, "BARE_READER");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    r->window_ = xcb_generate_id(c);
    // Without this mask the window would get no PropertyNotify events, and read_incr would wait
    // for chunks until its deadline.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, r->window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    // Losing the owner, by its window's destruction or its client's exit, arrives as the same
    // event type as a new owner, so wait_owner_change returns true for those as well.
    xcb_xfixes_select_selection_input(c, r->window_, r->clipboard_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c);
    return r;
}

BareReader::~BareReader() {
    xcb_disconnect(c_);
}

// Events already queued are returned even after the deadline. Null also covers a failed poll or a
// broken connection. The caller frees the event.
xcb_generic_event_t* BareReader::next_event(Clock::time_point deadline) {
    for (;;) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
            return event;
        }
        // Rounding up keeps a remainder such as 0.4 ms from becoming 0, which would give up before
        // the deadline.
        const auto left = std::chrono::ceil<Millis>(deadline - Clock::now()).count();
        pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
        if (left <= 0 || ::poll(&fd, 1, static_cast<int>(left)) <= 0 ||
            xcb_connection_has_error(c_)) {
            return nullptr;
        }
    }
}

bool BareReader::wait_owner_change(Millis timeout) {
    const auto deadline = Clock::now() + timeout;
    while (xcb_generic_event_t* event = next_event(deadline)) {
        // The top bit of response_type only marks events sent by another client, so it is masked
        // off before comparing.
        const bool notice = (event->response_type & 0x7f) == xfixes_notify_;
        std::free(event);
        if (notice) {
            return true;
        }
    }
    return false;
}

const std::string* BareReader::read(Millis timeout) {
    const auto deadline = Clock::now() + timeout;
    text_.clear();
    // The owner answers by writing the text to property_ on window_ and then sending
    // SelectionNotify, or by sending it with property XCB_NONE when it refuses.
    xcb_convert_selection(c_, window_, clipboard_, utf8_, property_, XCB_CURRENT_TIME);
    xcb_flush(c_);
    while (xcb_generic_event_t* event = next_event(deadline)) {
        const bool answer = (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
        const bool refused =
            answer && reinterpret_cast<xcb_selection_notify_event_t*>(event)->property == XCB_NONE;
        std::free(event);
        if (refused) {
            return nullptr;
        }
        // Everything but the answer is discarded here, owner-change notices included, so a later
        // wait_owner_change will not see those.
        if (!answer) {
            continue;
        }
        xcb_get_property_reply_t* reply = take_property(c_, window_, property_);
        if (!reply) {
            return nullptr;
        }
        bool complete = true;
        // An INCR reply holds a lower bound on the size instead of the text. Taking it has already
        // deleted the property, which tells the owner to begin. A value too short to hold the
        // number leaves announced at 0, which costs only the reservation.
        if (reply->type == incr_) {
            std::uint32_t announced = 0;
            if (xcb_get_property_value_length(reply) >= 4) {
                std::memcpy(&announced, xcb_get_property_value(reply), sizeof announced);
            }
            complete = read_incr(announced, deadline);
        } else {
            text_.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        }
        std::free(reply);
        return complete ? &text_ : nullptr;
    }
    return nullptr;
}

// Collects chunks until an empty one: chunks of 3, 2 and 0 bytes give 5 bytes and true. The
// deadline is the one read began with, so the timeout covers the whole transfer and not each
// chunk.
bool BareReader::read_incr(std::size_t announced, Clock::time_point deadline) {
    text_.reserve(announced);
    while (xcb_generic_event_t* event = next_event(deadline)) {
        const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
        // Our own deletes raise PropertyNotify too, with another state. Taking one for a chunk
        // could read the property before the owner refills it and mistake the empty result for the
        // end.
        const bool chunk = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                           notify->atom == property_ && notify->state == XCB_PROPERTY_NEW_VALUE;
        std::free(event);
        if (!chunk) {
            continue;
        }
        xcb_get_property_reply_t* reply = take_property(c_, window_, property_);
        if (!reply) {
            return false;
        }
        const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply));
        text_.append(static_cast<const char*>(xcb_get_property_value(reply)), length);
        std::free(reply);
        if (length == 0) {
            return true;
        }
    }
    return false;
}

} // namespace corvane::bench
