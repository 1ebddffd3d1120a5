// The requestor side of the selection protocol for CLIPBOARD text.
#include "selection_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pm::x11 {

SelectionReader::SelectionReader(XConnection& x, Millis idle_timeout, TextForm form)
    : x_(x), idle_timeout_(idle_timeout), targets_{x.atoms().utf8_string, x.atoms().text_plain_utf8,
                                                   XCB_ATOM_STRING},
      text_(form) {}

void SelectionReader::start(xcb_timestamp_t time, TimePoint now) {
    cancel();
    const auto& properties = x_.atoms().read_properties;
    property_ = properties[next_property_++ % properties.size()];
    time_ = time;
    target_index_ = 0;
    marked_ = false;
    xcb_convert_selection(x_.get(), x_.window(), x_.atoms().clipboard, x_.atoms().targets,
                          property_, time_);
    stage_ = Stage::Listing;
    deadline_ = now + idle_timeout_;
}

void SelectionReader::cancel() {
    if (stage_ == Stage::Idle) {
        return;
    }
    // Whatever the old owner still writes lands in a property that the next read does not use.
    xcb_delete_property(x_.get(), x_.window(), property_);
    stage_ = Stage::Idle;
    text_.cancel();
}

void SelectionReader::request_target(TimePoint now) {
    xcb_convert_selection(x_.get(), x_.window(), x_.atoms().clipboard, targets_[target_index_],
                          property_, time_);
    stage_ = Stage::Converting;
    deadline_ = now + idle_timeout_;
}

std::optional<ReadOutcome> SelectionReader::try_next_target(TimePoint now) {
    if (++target_index_ == targets_.size()) {
        return finish(ReadStatus::NoText);
    }
    request_target(now);
    return std::nullopt;
}

// The marker is asked for by its place in TARGETS, not by itself: an owner that answers every
// target with whatever it holds (xclip does) would start sending its whole text for it. An
// owner without TARGETS, or with a broken answer, offers no marker.
void SelectionReader::take_targets(const xcb_selection_notify_event_t& notify, TimePoint now) {
    if (notify.property == property_) {
        const PropertyReply reply = x_.read_property(x_.window(), property_, DeleteAfterRead::Yes);
        if (reply && reply->type == XCB_ATOM_ATOM && reply->format == 32) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
            const int count = xcb_get_property_value_length(reply.get()) / 4;
            marked_ = std::find(atoms, atoms + count, x_.atoms().automatic_write) != atoms + count;
        }
    }
    request_target(now);
}

// The answer to a read that this one superseded is left alone: it names that read's property,
// or, refused, carries that read's time. Taken for this read's answer, it would say that the
// owner offers no marker, or not this target, when the owner said nothing of the kind.
bool SelectionReader::is_stale(const xcb_selection_notify_event_t& notify) const {
    if (notify.property == XCB_NONE) {
        return notify.time != time_;
    }
    const auto& properties = x_.atoms().read_properties;
    return notify.property != property_ &&
           std::find(properties.begin(), properties.end(), notify.property) != properties.end();
}

std::optional<ReadOutcome>
SelectionReader::on_selection_notify(const xcb_selection_notify_event_t& notify, TimePoint now) {
    if (notify.requestor != x_.window() || notify.selection != x_.atoms().clipboard ||
        is_stale(notify)) {
        return std::nullopt;
    }
    if (stage_ == Stage::Listing && notify.target == x_.atoms().targets) {
        take_targets(notify, now);
        return std::nullopt;
    }
    if (stage_ != Stage::Converting || notify.target != targets_[target_index_]) {
        return std::nullopt;
    }
    // A refusal, or an answer written somewhere we did not ask for, means "not this target".
    if (notify.property != property_) {
        return try_next_target(now);
    }
    PropertyReply reply = x_.read_property(x_.window(), property_, DeleteAfterRead::Yes);
    if (!reply) {
        return try_next_target(now);
    }
    return take_reply(*reply, now);
}

std::optional<ReadOutcome> SelectionReader::take_reply(const xcb_get_property_reply_t& reply,
                                                       TimePoint now) {
    if (reply.type == x_.atoms().incr) {
        // Reading (and deleting) the INCR property above told the owner to send the first chunk.
        std::uint32_t announced = 0;
        if (reply.format == 32 && xcb_get_property_value_length(&reply) >= 4) {
            std::memcpy(&announced, xcb_get_property_value(&reply), sizeof announced);
        }
        // The size is only a lower bound (xclip sends 0).
        text_.begin_stream(announced);
        type_ = XCB_NONE;
        stage_ = Stage::Incremental;
        deadline_ = now + idle_timeout_;
        return std::nullopt;
    }
    if (reply.format != 8 || reply.bytes_after != 0 || !is_text_type(reply.type)) {
        return try_next_target(now);
    }
    type_ = reply.type;
    const std::string_view text = property_bytes(reply);
    text_.begin(text.size());
    add_text(text);
    return finish(ReadStatus::Text);
}

std::optional<ReadOutcome>
SelectionReader::on_property_notify(const xcb_property_notify_event_t& notify, TimePoint now) {
    if (stage_ != Stage::Incremental || notify.window != x_.window() || notify.atom != property_ ||
        notify.state != XCB_PROPERTY_NEW_VALUE) {
        return std::nullopt;
    }
    PropertyReply reply = x_.read_property(x_.window(), property_, DeleteAfterRead::Yes);
    if (!reply) {
        return finish(ReadStatus::Failed);
    }
    return take_chunk(*reply, now);
}

std::optional<ReadOutcome> SelectionReader::take_chunk(const xcb_get_property_reply_t& reply,
                                                       TimePoint now) {
    const std::string_view chunk = property_bytes(reply);
    if (chunk.empty()) {
        return finish(ReadStatus::Text);
    }
    if (reply.format != 8 || reply.bytes_after != 0 || !is_text_type(reply.type)) {
        return finish(ReadStatus::Failed);
    }
    if (type_ == XCB_NONE) {
        type_ = reply.type;
    }
    if (!add_text(chunk)) {
        return finish(ReadStatus::Failed);
    }
    deadline_ = now + idle_timeout_;
    return std::nullopt;
}

bool SelectionReader::is_text_type(xcb_atom_t type) const {
    // Some owners answer any target with whatever they hold (xclip -t image/png serves its
    // image for STRING, typed image/png); only data typed as text is taken as text.
    const Atoms& a = x_.atoms();
    return type == a.utf8_string || type == XCB_ATOM_STRING || type == a.text_plain_utf8 ||
           type == a.text_plain || type == a.text;
}

std::optional<ReadOutcome> SelectionReader::on_tick(TimePoint now) {
    if (stage_ == Stage::Idle || now < deadline_) {
        return std::nullopt;
    }
    return finish(ReadStatus::Failed);
}

std::optional<TimePoint> SelectionReader::next_deadline() const {
    if (stage_ == Stage::Idle) {
        return std::nullopt;
    }
    return deadline_;
}

bool SelectionReader::add_text(std::string_view bytes) {
    return text_.add(bytes, type_ == XCB_ATOM_STRING ? cliptext::SourceEncoding::Latin1
                                                     : cliptext::SourceEncoding::Utf8);
}

ReadOutcome SelectionReader::finish(ReadStatus status) {
    ReadOutcome outcome{status, status == ReadStatus::Text ? text_.take() : std::string(), marked_};
    cancel();
    return outcome;
}

} // namespace pm::x11
