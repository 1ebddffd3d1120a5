// The agent thread's work on Wayland: selection changes, reading, serving, the hand-off on exit.
#pragma once

#include "event_loop.h"
#include "pipe_reader.h"
#include "source_server.h"
#include "wayland_connection.h"

#include "cliptext/agent_mailbox.h"
#include "cliptext/agent_options.h"

#include <string>
#include <vector>

namespace pm::wl {

class AgentLoop final : public LoopSink {
public:
    // display is what the keeper connects to ("" for $WAYLAND_DISPLAY).
    AgentLoop(WaylandConnection& connection, cliptext::AgentMailbox& mailbox,
              cliptext::AgentOptions options, std::string display);

    // Asks for the seat's data device, whose first selection event is the clipboard's present
    // content; returns when the compositor has sent it. Call once, before run_event_loop.
    bool begin();

    void on_wake(TimePoint now) override;
    void add_watched(std::vector<pollfd>& fds) const override;
    void on_ready(const pollfd& fd, TimePoint now) override;
    void on_tick(TimePoint now) override;
    std::optional<TimePoint> next_deadline() const override;
    bool finished() const override;
    // The buffers of the texts read; thread-safe.
    const std::shared_ptr<cliptext::TextRecycler>& recycler() const { return reader_.recycler(); }

private:
    enum class Phase {
        Running,
        WaitingForKeeper, // waiting for the keeper to take the selection from us
        Draining,         // no longer serving; transfers under way run to their end
    };
    struct Offer {
        Proxy proxy;
        std::vector<std::string> types;
    };

    static const DeviceListener kDeviceListener;
    static const SourceListener kSourceListener;
    static const OfferListener kOfferListener;
    static void on_data_offer(void* data, wl_proxy* device, wl_proxy* offer);
    static void on_selection(void* data, wl_proxy* device, wl_proxy* offer);
    static void on_finished(void* data, wl_proxy* device);
    static void on_primary_selection(void* data, wl_proxy* device, wl_proxy* offer);
    static void on_offer_type(void* data, wl_proxy* offer, const char* mime_type);
    static void on_send(void* data, wl_proxy* source, const char* mime_type, std::int32_t fd);
    static void on_cancelled(void* data, wl_proxy* source);

    // The announced offer behind proxy, taken out of the list of offers not yet placed.
    std::optional<Offer> take_offer(wl_proxy* proxy);
    void selection_changed(std::optional<Offer> offer, TimePoint now);
    void take_ownership(cliptext::ServedText text, ClipboardWriteKind kind);
    void publish(std::optional<PipeOutcome> outcome);
    void begin_exit(TimePoint now);
    void hand_to_keeper(TimePoint now);
    void drain();
    std::optional<TimePoint> phase_deadline() const;

    WaylandConnection& wayland_;
    cliptext::AgentMailbox& mailbox_;
    cliptext::AgentOptions options_;
    std::string display_;
    Proxy device_; // null once the compositor has taken the seat's device away
    bool first_selection_seen_ = false;
    std::uint64_t selections_seen_ = 0;
    std::vector<Offer> announced_; // offers whose selection event is still to come
    std::optional<Offer> selection_;
    PipeReader reader_;
    bool reading_automatic_ = false;     // the offer being read carries the marker
    std::uint64_t read_write_count_ = 0; // mailbox write count when the current read began
    Proxy source_;                       // ours while it is the selection
    SourceServer server_;
    Phase phase_ = Phase::Running;
    TimePoint phase_started_{};
};

} // namespace pm::wl
