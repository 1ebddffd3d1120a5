// Reads another program's CLIPBOARD text: target fallbacks, INCR and a timeout.
#pragma once

#include "cliptext/deadline.h"
#include "cliptext/text_assembly.h"
#include "cliptext/text_form.h"
#include "x_connection.h"

#include <array>
#include <optional>
#include <string>

namespace pm::x11 {

using cliptext::TextForm;

enum class ReadStatus {
    Text,   // the owner gave a text (UTF-8; STRING has been converted)
    NoText, // the owner refused every text target: it holds something else
    Failed, // the owner went quiet, or sent garbage or a broken INCR: nothing is known
};

struct ReadOutcome {
    ReadStatus status;
    std::string text; // whole, never partial, in the reader's form; empty unless status is Text
    // The owner offers the automatic-write marker: the text is another program of ours
    // writing back what it merged.
    bool automatic_write = false;
};

class SelectionReader {
public:
    // idle_timeout: how long the owner may leave a request or an INCR chunk unanswered.
    SelectionReader(XConnection& x, Millis idle_timeout, TextForm form = TextForm::AsSent);

    // Starts reading CLIPBOARD; a read in progress is abandoned. time is the owner-change
    // notice's timestamp (or CurrentTime when there is none).
    void start(xcb_timestamp_t time, TimePoint now);
    void cancel();
    bool reading() const { return stage_ != Stage::Idle; }

    // Each returns the outcome when the event (or the time) ends the read.
    std::optional<ReadOutcome> on_selection_notify(const xcb_selection_notify_event_t& notify,
                                                   TimePoint now);
    // PropertyNotify on our own window: the next INCR chunk is there.
    std::optional<ReadOutcome> on_property_notify(const xcb_property_notify_event_t& notify,
                                                  TimePoint now);
    std::optional<ReadOutcome> on_tick(TimePoint now);
    std::optional<TimePoint> next_deadline() const;
    // A text this reader read, shared; its buffer is used again for a later read once nobody
    // holds it.
    SharedText share(std::string text) { return text_.share(std::move(text)); }
    const std::shared_ptr<cliptext::TextRecycler>& recycler() const { return text_.recycler(); }

private:
    // Listing: asking for TARGETS, to see whether the automatic-write marker is among them,
    // before the text.
    enum class Stage { Idle, Listing, Converting, Incremental };

    void take_targets(const xcb_selection_notify_event_t& notify, TimePoint now);
    bool is_stale(const xcb_selection_notify_event_t& notify) const;
    void request_target(TimePoint now);
    std::optional<ReadOutcome> try_next_target(TimePoint now);
    std::optional<ReadOutcome> take_reply(const xcb_get_property_reply_t& reply, TimePoint now);
    std::optional<ReadOutcome> take_chunk(const xcb_get_property_reply_t& reply, TimePoint now);
    bool is_text_type(xcb_atom_t type) const;
    bool add_text(std::string_view bytes);
    ReadOutcome finish(ReadStatus status);

    XConnection& x_;
    Millis idle_timeout_;
    std::array<xcb_atom_t, 3> targets_; // in order of preference
    Stage stage_ = Stage::Idle;
    std::size_t target_index_ = 0;
    std::size_t next_property_ = 0;
    xcb_atom_t property_ = XCB_NONE;
    xcb_timestamp_t time_ = XCB_CURRENT_TIME;
    xcb_atom_t type_ = XCB_NONE; // type of the data, learnt from the reply or first INCR chunk
    bool marked_ = false;        // the owner offers the marker
    cliptext::TextAssembly text_;
    TimePoint deadline_{};
};

} // namespace pm::x11
