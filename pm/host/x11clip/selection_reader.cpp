// The requestor side of the selection protocol for CLIPBOARD text.
#include "selection_reader.h"

#include "text_encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace pm::x11 {

namespace {

// An owner that keeps sending chunks past this is broken or hostile: give up on it.
constexpr std::size_t kMaxText = std::size_t{1} << 30;
// The INCR staging buffer is made this large at most before the chunks show the need.
constexpr std::size_t kMaxReservedStaging = std::size_t{64} << 20;
// And at least this large: a text sent in increments is large, and one of unknown size (xclip
// announces none) is not copied from smaller buffers as it grows, which would also write twice
// its size of fresh memory. Only what is written is memory; with the room for CR LF line ends
// the buffer is still one that the recycler keeps.
constexpr std::size_t kLeastIncrRoom = std::size_t{60} << 20;
static_assert(kLeastIncrRoom + kLeastIncrRoom / 16 <= TextRecycler::kLargestKept);

// A new buffer with room for `bytes`, on ordinary pages, as every text buffer of ours is. Huge
// pages would take one fault per
// 2 MB instead of one per 4 KiB, but each of those faults waits while the system finds a free
// huge page (by compaction, or from the host of a virtual machine that was given the free memory
// back): a fresh 50 MB text was read 110-140 ms slower on huge pages than on ordinary ones in
// the runs where that happened, and 15-25 ms slower than into a recycled buffer on ordinary
// ones, every time. The texts after the first go into recycled buffers, which take no faults.
std::string fresh_room(std::size_t bytes) {
    std::string room;
    room.reserve(bytes);
    return room;
}

// Makes room for `more` bytes, growing geometrically so that refills stay rare.
void make_room(std::string& buffer, std::size_t more) {
    if (buffer.capacity() - buffer.size() >= more) {
        return;
    }
    std::string bigger = fresh_room(std::max(buffer.size() + more, 2 * buffer.capacity()));
    bigger.append(buffer);
    buffer.swap(bigger);
}

} // namespace

SelectionReader::SelectionReader(XConnection& x, Millis idle_timeout, TextForm form)
    : x_(x), idle_timeout_(idle_timeout), targets_{x.atoms().utf8_string, x.atoms().text_plain_utf8,
                                                   XCB_ATOM_STRING},
      form_(form) {}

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
    staging_.clear();
    normalizer_.reset();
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
        // The size is only a lower bound (xclip sends 0), and an owner may lie: capped. The
        // last text's size is the better guess where it is larger, texts of one size coming in
        // a row; room that is never written costs nothing.
        const std::size_t guess = std::max<std::size_t>(announced, last_text_size_);
        begin_text(std::max(kLeastIncrRoom, std::min(guess, kMaxReservedStaging)));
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
    begin_text(text.size());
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
    if (reply.format != 8 || reply.bytes_after != 0 || !is_text_type(reply.type) ||
        received_ + chunk.size() > kMaxText) {
        return finish(ReadStatus::Failed);
    }
    if (type_ == XCB_NONE) {
        type_ = reply.type;
    }
    add_text(chunk);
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

void SelectionReader::begin_text(std::size_t expected) {
    received_ = 0;
    if (form_ == TextForm::CrLf) {
        // The room the normalizer wants: the text with a CR before one byte in sixteen.
        normalizer_.emplace(utf8::LineEnd::CrLf, utf8::NulByte::Symbol, expected,
                            room_for(expected + expected / 16));
        return;
    }
    if (staging_.capacity() < expected) {
        staging_ = room_for(expected);
    }
}

std::string SelectionReader::room_for(std::size_t bytes) {
    std::string kept = recycler_->take(bytes);
    return kept.capacity() >= bytes ? std::move(kept) : fresh_room(bytes);
}

void SelectionReader::add_text(std::string_view bytes) {
    received_ += bytes.size();
    // Latin-1 converts byte by byte, so each chunk converts on its own.
    std::string from_latin1;
    if (type_ == XCB_ATOM_STRING) {
        from_latin1 = latin1_to_utf8(bytes);
        bytes = from_latin1;
    }
    if (normalizer_) {
        normalizer_->add(bytes);
    } else {
        make_room(staging_, bytes.size());
        staging_.append(bytes);
    }
}

std::string SelectionReader::take_text() {
    last_text_size_ = received_;
    if (normalizer_) {
        return std::move(*std::exchange(normalizer_, std::nullopt)).take();
    }
    // The owner's bytes are the text: handed over, not copied.
    return std::exchange(staging_, std::string());
}

ReadOutcome SelectionReader::finish(ReadStatus status) {
    ReadOutcome outcome{status, status == ReadStatus::Text ? take_text() : std::string(), marked_};
    cancel();
    return outcome;
}

} // namespace pm::x11
