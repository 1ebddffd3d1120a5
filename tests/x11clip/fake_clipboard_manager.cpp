// x11clip-fake-manager: a minimal ICCCM clipboard manager for the hand-off test.
#include "x11clip/event_loop.h"
#include "x11clip/selection_reader.h"
#include "x11clip/selection_server.h"
#include "x11clip/x_connection.h"

#include <cstdio>
#include <memory>
#include <optional>

// It owns CLIPBOARD_MANAGER and prints "ready"; on SAVE_TARGETS it reads CLIPBOARD, takes it
// over, serves it, prints "saved <bytes>" and answers the request.

namespace {

using namespace pm::x11;

// Plays the clipboard manager an exiting agent can hand its text to. The event loop passes X
// events and ticks to Manager, which routes them either to the reader fetching the current
// CLIPBOARD text or to the server answering other programs. A save request is kept in pending_
// while the read runs over several events; finish() then takes the clipboard over and answers the
// requestor. Both parts share one window, so events are told apart by selection and by window.
constexpr Millis kTimeout{5000};

class Manager final : public EventSink {
public:
    explicit Manager(XConnection& x) : x_(x), reader_(x, kTimeout), server_(x, kTimeout) {}

    void on_x_event(const xcb_generic_event_t& event, TimePoint now) override {
        switch (event_type(event)) {
        case XCB_SELECTION_REQUEST: {
            const auto& request = reinterpret_cast<const xcb_selection_request_event_t&>(event);
            // After a save this window owns two selections: requests for the manager selection are
            // commands, those for CLIPBOARD want the saved text.
            if (request.selection == x_.atoms().clipboard_manager) {
                on_save_request(request, now);
            } else {
                server_.on_request(request, now);
            }
            break;
        }
        case XCB_SELECTION_NOTIFY:
            finish(reader_.on_selection_notify(
                reinterpret_cast<const xcb_selection_notify_event_t&>(event), now));
            break;
        case XCB_PROPERTY_NOTIFY: {
            const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
            // Changes on our own window belong to the incoming text; on other windows they show a
            // requestor's progress with text we are sending.
            if (notify.window == x_.window()) {
                finish(reader_.on_property_notify(notify, now));
            } else {
                server_.on_property_notify(notify, now);
            }
            break;
        }
        default: break;
        }
    }
    void on_wake(TimePoint) override {}
    void on_tick(TimePoint now) override {
        finish(reader_.on_tick(now));
        server_.on_tick(now);
    }
    std::optional<TimePoint> next_deadline() const override {
        // The loop has to wake for whichever part times out first.
        return earliest(reader_.next_deadline(), server_.next_deadline());
    }
    bool finished() const override { return false; }

private:
    void on_save_request(const xcb_selection_request_event_t& request, TimePoint now) {
        // A property of None is the ICCCM refusal. A second save during a running one is refused
        // too, as storing it would overwrite pending_ and leave the first requestor without an
        // answer.
        if (request.target != x_.atoms().save_targets || pending_) {
            send_selection_notify(x_.get(), request, XCB_NONE);
            return;
        }
        // Copied, because the answer is sent long after this event has been handled.
        pending_ = request;
        reader_.start(request.time, now);
    }

    void finish(std::optional<ReadOutcome> outcome) {
        // The reader yields nothing until the read has ended, so this may be called after every
        // step.
        if (!outcome || !pending_) {
            return;
        }
        const bool saved = outcome->status == ReadStatus::Text;
        if (saved) {
            // Taken now, since the text is moved away below.
            const std::size_t bytes = outcome->text.size();
            const std::optional<xcb_timestamp_t> time = x_.server_time();
            if (!time) {
                return;
            }
            // The takeover comes before the answer: the requestor may exit once it is answered,
            // and the text must have its new owner by then. X and the server object get the same
            // timestamp.
            xcb_set_selection_owner(x_.get(), x_.window(), x_.atoms().clipboard, *time);
            server_.own(std::make_shared<const std::string>(std::move(outcome->text)), *time);
            std::printf("saved %zu\n", bytes);
            // Standard output is fully buffered on a pipe, so without the flush the test would
            // wait for the line in vain.
            std::fflush(stdout);
        }
        // A read that brought no text is answered with None, so the requestor knows nothing was
        // saved.
        send_selection_notify(x_.get(), *pending_, saved ? pending_->property : XCB_NONE);
        pending_.reset();
    }

    XConnection& x_;
    SelectionReader reader_;
    SelectionServer server_;
    std::optional<xcb_selection_request_event_t> pending_;
};

} // namespace

int main() {
    XOpenResult opened = XConnection::open(nullptr, NeedXFixes::No);
    if (!opened.connection) {
        std::fprintf(stderr, "%s\n", opened.error.c_str());
        return 1;
    }
    XConnection& x = *opened.connection;
    const std::optional<xcb_timestamp_t> time = x.server_time();
    if (!time) {
        return 1;
    }
    xcb_set_selection_owner(x.get(), x.window(), x.atoms().clipboard_manager, *time);
    // Setting an owner has no reply, and the server silently ignores a stale timestamp, so the
    // result is read back. "ready" is printed only once ownership is certain.
    if (x.selection_owner(x.atoms().clipboard_manager) != x.window()) {
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    Manager manager(x);
    run_event_loop(x, manager, -1);
    return 0;
}
