// Answers SelectionRequest events for CLIPBOARD while we own it, INCR included.
#include "selection_server.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <utility>

namespace pm::x11 {

namespace {

// INCR chunk size. Far above the few KiB many owners use, so a transfer takes few round trips,
// yet small enough to stay in cache through the copies to and from the server: 50 MB to xclip
// took 275 ms in 1 MiB chunks and 465 ms in chunks at the 16 MiB request limit.
constexpr std::size_t kIncrChunk = std::size_t{1} << 20;

} // namespace

SelectionServer::SelectionServer(XConnection& x, Millis idle_timeout)
    : x_(x), idle_timeout_(idle_timeout) {}

void SelectionServer::own(cliptext::ServedText text, xcb_timestamp_t acquired, bool marked) {
    text_ = std::move(text);
    acquired_ = acquired;
    marked_ = marked;
}

void SelectionServer::disown() {
    text_ = {};
}

bool SelectionServer::accepts(const xcb_selection_request_event_t& request) const {
    // ICCCM: refuse requests stamped before we became owner; they were meant for the previous one.
    return owns() && request.selection == x_.atoms().clipboard &&
           (request.time == XCB_CURRENT_TIME || !time_before(request.time, acquired_));
}

void SelectionServer::on_request(const xcb_selection_request_event_t& request, TimePoint now) {
    last_activity_ = now;
    // Clients from before ICCCM 2.0 send no property; they expect the target's name.
    const xcb_atom_t property = request.property != XCB_NONE ? request.property : request.target;
    bool converted = false;
    if (accepts(request)) {
        converted = request.target == x_.atoms().multiple
                        ? convert_multiple(request.requestor, property, now)
                        : convert(request.target, request.requestor, property, now);
    }
    send_selection_notify(x_.get(), request, converted ? property : XCB_NONE);
}

bool SelectionServer::convert(xcb_atom_t target, xcb_window_t requestor, xcb_atom_t property,
                              TimePoint now) {
    const Atoms& a = x_.atoms();
    xcb_connection_t* c = x_.get();
    if (target == a.targets) {
        const std::array<xcb_atom_t, 9> targets = {
            a.targets,    a.timestamp, a.multiple,      a.utf8_string,     a.text_plain_utf8,
            a.text_plain, a.text,      XCB_ATOM_STRING, a.automatic_write,
        };
        const std::size_t offered = marked_ ? targets.size() : targets.size() - 1;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(offered), targets.data());
        return true;
    }
    if (target == a.automatic_write) {
        if (!marked_) {
            return false;
        }
        // The marker says everything by being there; its value names it once more.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_ATOM, 32, 1,
                            &a.automatic_write);
        return true;
    }
    if (target == a.timestamp) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, XCB_ATOM_INTEGER, 32, 1,
                            &acquired_);
        return true;
    }
    std::optional<Payload> payload = payload_for(target);
    if (!payload) {
        return false;
    }
    send(requestor, property, std::move(*payload), now);
    return true;
}

std::optional<SelectionServer::Payload> SelectionServer::payload_for(xcb_atom_t target) {
    const Atoms& a = x_.atoms();
    if (target == a.utf8_string || target == a.text) {
        // TEXT lets the owner pick the encoding; UTF8_STRING loses nothing.
        return Payload{a.utf8_string, text_.desktop_form()};
    }
    if (target == a.text_plain_utf8 || target == a.text_plain) {
        // Desktops read plain text in the locale's encoding, which is UTF-8 on every current one.
        return Payload{target, text_.desktop_form()};
    }
    if (target == XCB_ATOM_STRING) {
        return Payload{XCB_ATOM_STRING, text_.latin1()};
    }
    return std::nullopt;
}

bool SelectionServer::convert_multiple(xcb_window_t requestor, xcb_atom_t property, TimePoint now) {
    PropertyReply reply = x_.read_property(requestor, property, DeleteAfterRead::No);
    if (!reply || reply->format != 32) {
        return false;
    }
    // The property lists (target, property) pairs; a pair we cannot convert gets property None.
    const std::string_view raw = property_bytes(*reply);
    std::vector<xcb_atom_t> pairs(raw.size() / sizeof(xcb_atom_t));
    std::memcpy(pairs.data(), raw.data(), pairs.size() * sizeof(xcb_atom_t));
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        const bool nested = pairs[i] == x_.atoms().multiple;
        if (nested || pairs[i + 1] == XCB_NONE ||
            !convert(pairs[i], requestor, pairs[i + 1], now)) {
            pairs[i + 1] = XCB_NONE;
        }
    }
    xcb_change_property(x_.get(), XCB_PROP_MODE_REPLACE, requestor, property, x_.atoms().atom_pair,
                        32, static_cast<std::uint32_t>(pairs.size()), pairs.data());
    return true;
}

void SelectionServer::send(xcb_window_t requestor, xcb_atom_t property, Payload payload,
                           TimePoint now) {
    xcb_connection_t* c = x_.get();
    const std::string& bytes = *payload.bytes;
    if (bytes.size() <= x_.max_property_bytes()) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, payload.type, 8,
                            static_cast<std::uint32_t>(bytes.size()), bytes.data());
        return;
    }
    // INCR: watch the requestor's window before it can delete anything, then announce the size
    // (a lower bound, per ICCCM) and send one chunk per deletion.
    auto same = [&](const Transfer& t) {
        return t.requestor == requestor && t.property == property;
    };
    std::erase_if(transfers_, same);
    if (!watched(requestor)) {
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(c, requestor, XCB_CW_EVENT_MASK, &events);
    }
    const auto size = static_cast<std::uint32_t>(
        std::min<std::size_t>(bytes.size(), std::numeric_limits<std::uint32_t>::max()));
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, requestor, property, x_.atoms().incr, 32, 1,
                        &size);
    transfers_.push_back({requestor, property, payload.type, std::move(payload.bytes), 0, now});
}

void SelectionServer::on_property_notify(const xcb_property_notify_event_t& notify, TimePoint now) {
    if (notify.state != XCB_PROPERTY_DELETE) {
        return;
    }
    const auto transfer =
        std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& t) {
            return t.requestor == notify.window && t.property == notify.atom;
        });
    if (transfer == transfers_.end()) {
        return;
    }
    last_activity_ = now;
    transfer->last_activity = now;
    if (transfer->offset < transfer->bytes->size()) {
        send_next_chunk(*transfer);
        return;
    }
    // A zero-length chunk ends the transfer; the requestor deletes it without answer.
    xcb_change_property(x_.get(), XCB_PROP_MODE_REPLACE, transfer->requestor, transfer->property,
                        transfer->type, 8, 0, nullptr);
    end_transfer(transfer);
}

void SelectionServer::send_next_chunk(Transfer& transfer) {
    const std::string& bytes = *transfer.bytes;
    const std::size_t length =
        std::min({kIncrChunk, x_.max_property_bytes(), bytes.size() - transfer.offset});
    xcb_change_property(x_.get(), XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property,
                        transfer.type, 8, static_cast<std::uint32_t>(length),
                        bytes.data() + transfer.offset);
    transfer.offset += length;
}

void SelectionServer::end_transfer(std::vector<Transfer>::iterator transfer) {
    const xcb_window_t requestor = transfer->requestor;
    transfers_.erase(transfer);
    stop_watching_if_done(requestor);
}

bool SelectionServer::watched(xcb_window_t requestor) const {
    return std::any_of(transfers_.begin(), transfers_.end(),
                       [&](const Transfer& t) { return t.requestor == requestor; });
}

void SelectionServer::stop_watching_if_done(xcb_window_t requestor) {
    if (!watched(requestor)) {
        // The window may be gone already; the BadWindow error that brings is harmless.
        const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
        xcb_change_window_attributes(x_.get(), requestor, XCB_CW_EVENT_MASK, &none);
    }
}

void SelectionServer::on_tick(TimePoint now) {
    std::vector<xcb_window_t> dropped;
    std::erase_if(transfers_, [&](const Transfer& t) {
        const bool quiet = now - t.last_activity >= idle_timeout_;
        if (quiet) {
            dropped.push_back(t.requestor);
        }
        return quiet;
    });
    for (const xcb_window_t requestor : dropped) {
        stop_watching_if_done(requestor);
    }
}

std::optional<TimePoint> SelectionServer::next_deadline() const {
    std::optional<TimePoint> deadline;
    for (const Transfer& t : transfers_) {
        deadline = earliest(deadline, t.last_activity + idle_timeout_);
    }
    return deadline;
}

} // namespace pm::x11
