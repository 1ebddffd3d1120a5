// Serves our CLIPBOARD text to other programs: text targets, TARGETS, TIMESTAMP, MULTIPLE, INCR.
#pragma once

#include "base/shared_text.h"
#include "cliptext/deadline.h"
#include "cliptext/served_text.h"
#include "x_connection.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pm::x11 {

class SelectionServer {
public:
    // idle_timeout: an INCR requestor that stops taking chunks for this long is dropped.
    SelectionServer(XConnection& x, Millis idle_timeout);

    // We have sent SetSelectionOwner(CLIPBOARD, our window, acquired) for this text; with
    // `marked` the automatic-write marker target is offered beside it.
    void own(cliptext::ServedText text, xcb_timestamp_t acquired, bool marked = false);
    void own(SharedText utf8, xcb_timestamp_t acquired, bool marked = false) {
        own(cliptext::ServedText(std::move(utf8)), acquired, marked);
    }
    // Another program owns CLIPBOARD now (or we stop serving): new requests are refused, INCR
    // transfers already under way run to their end.
    void disown();
    bool owns() const { return static_cast<bool>(text_); }
    xcb_timestamp_t acquired() const { return acquired_; }
    const cliptext::ServedText& text() const { return text_; }

    void on_request(const xcb_selection_request_event_t& request, TimePoint now);
    // PropertyNotify on a requestor's window: a deleted INCR chunk asks for the next one.
    void on_property_notify(const xcb_property_notify_event_t& notify, TimePoint now);
    // Drops INCR transfers whose requestor has gone quiet.
    void on_tick(TimePoint now);
    std::optional<TimePoint> next_deadline() const;

    bool transferring() const { return !transfers_.empty(); }
    // When a requestor last asked for something or took a chunk.
    TimePoint last_activity() const { return last_activity_; }

private:
    struct Payload {
        xcb_atom_t type;
        SharedText bytes;
    };
    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        xcb_atom_t type;
        SharedText bytes;
        std::size_t offset;
        TimePoint last_activity;
    };

    bool accepts(const xcb_selection_request_event_t& request) const;
    bool convert(xcb_atom_t target, xcb_window_t requestor, xcb_atom_t property, TimePoint now);
    bool convert_multiple(xcb_window_t requestor, xcb_atom_t property, TimePoint now);
    std::optional<Payload> payload_for(xcb_atom_t target);
    void send(xcb_window_t requestor, xcb_atom_t property, Payload payload, TimePoint now);
    void send_next_chunk(Transfer& transfer);
    void end_transfer(std::vector<Transfer>::iterator transfer);
    bool watched(xcb_window_t requestor) const;
    void stop_watching_if_done(xcb_window_t requestor);

    XConnection& x_;
    Millis idle_timeout_;
    cliptext::ServedText text_; // what we serve; none while we do not own CLIPBOARD
    bool marked_ = false;
    xcb_timestamp_t acquired_ = XCB_CURRENT_TIME;
    std::vector<Transfer> transfers_; // INCR transfers in progress, any number of requestors
    TimePoint last_activity_{};
};

} // namespace pm::x11
