// The agent thread's work: owner-change notices, reading, serving, and the hand-off on exit.
#pragma once

#include "clipboard_agent.h"
#include "event_loop.h"
#include "selection_reader.h"
#include "selection_server.h"

#include <xcb/xfixes.h>

#include <string>

namespace pm::x11 {

class AgentLoop final : public EventSink {
public:
    // display is what the keeper connects to ("" for $DISPLAY).
    AgentLoop(XConnection& x, cliptext::AgentMailbox& mailbox, AgentOptions options,
              std::string display);

    // Subscribes to owner changes and starts reading the clipboard's present text. Call once,
    // on the agent thread, before run_event_loop.
    void begin();

    void on_x_event(const xcb_generic_event_t& event, TimePoint now) override;
    void on_wake(TimePoint now) override;
    void on_tick(TimePoint now) override;
    std::optional<TimePoint> next_deadline() const override;
    bool finished() const override;
    // The buffers of the texts read; thread-safe.
    const std::shared_ptr<cliptext::TextRecycler>& recycler() const { return reader_.recycler(); }

private:
    enum class Phase {
        Running,
        SavingToManager,  // waiting for the clipboard manager's answer to SAVE_TARGETS
        WaitingForKeeper, // waiting for the keeper to take CLIPBOARD from us
        Draining,         // no longer serving; INCR transfers under way run to their end
    };

    void on_owner_change(const xcb_xfixes_selection_notify_event_t& notify, TimePoint now);
    void on_selection_notify(const xcb_selection_notify_event_t& notify, TimePoint now);
    void on_selection_clear(const xcb_selection_clear_event_t& clear);
    void take_ownership(cliptext::ServedText text, bool automatic_write);
    void retake_if_ownerless();
    void publish(std::optional<ReadOutcome> outcome);
    void begin_exit(TimePoint now);
    void hand_to_keeper(TimePoint now);
    void drain();
    std::optional<TimePoint> phase_deadline() const;

    XConnection& x_;
    cliptext::AgentMailbox& mailbox_;
    AgentOptions options_;
    std::string display_;
    SelectionReader reader_;
    SelectionServer server_;
    std::uint64_t read_write_count_ = 0; // mailbox write count when the current read began
    Phase phase_ = Phase::Running;
    TimePoint phase_started_{};
    // The owner went without a successor: when to take the clipboard back if nobody has.
    std::optional<TimePoint> retake_at_;
};

} // namespace pm::x11
