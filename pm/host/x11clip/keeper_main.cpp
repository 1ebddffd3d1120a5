// corvane-clipboard-keeper: serves a finished program's clipboard text until another takes it.
#include "cliptext/keeper_launch.h"
#include "event_loop.h"
#include "selection_server.h"
#include "x_connection.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Usage: corvane-clipboard-keeper DISPLAY TIMESTAMP < size text, where size is the text's
// length as a native 64-bit integer and TIMESTAMP the time the program took the clipboard.

namespace {

using namespace pm::x11;
using pm::SharedText;

// An INCR requestor that takes no chunk for this long is dropped.
constexpr Millis kTransferTimeout{5000};

class Keeper final : public EventSink {
public:
    explicit Keeper(XConnection& x) : x_(x), server_(x, kTransferTimeout) {}

    // Takes CLIPBOARD with the time the program took it: if anyone has written to the clipboard
    // since, the server ignores the request and there is nothing left to keep.
    bool take(SharedText text, xcb_timestamp_t acquired) {
        xcb_set_selection_owner(x_.get(), x_.window(), x_.atoms().clipboard, acquired);
        if (x_.selection_owner(x_.atoms().clipboard) != x_.window()) {
            return false;
        }
        // The text has been on the clipboard already, so every program of ours has seen it: it
        // is marked as no new copy, or they would merge it again when we take over.
        server_.own(std::move(text), acquired, true);
        return true;
    }

    void on_x_event(const xcb_generic_event_t& event, TimePoint now) override {
        switch (event_type(event)) {
        case XCB_SELECTION_REQUEST:
            server_.on_request(reinterpret_cast<const xcb_selection_request_event_t&>(event), now);
            break;
        case XCB_PROPERTY_NOTIFY:
            server_.on_property_notify(reinterpret_cast<const xcb_property_notify_event_t&>(event),
                                       now);
            break;
        case XCB_SELECTION_CLEAR: server_.disown(); break;
        default: break;
        }
    }
    void on_wake(TimePoint) override {}
    void on_tick(TimePoint now) override { server_.on_tick(now); }
    std::optional<TimePoint> next_deadline() const override { return server_.next_deadline(); }
    // Once another program owns the clipboard, transfers already under way still finish.
    bool finished() const override { return !server_.owns() && !server_.transferring(); }

private:
    XConnection& x_;
    SelectionServer server_;
};

} // namespace

int main(int argc, char** argv) {
    xcb_timestamp_t acquired = 0;
    const std::string_view time = argc == 3 ? argv[2] : "";
    if (std::from_chars(time.data(), time.data() + time.size(), acquired).ec != std::errc()) {
        std::fprintf(stderr, "usage: corvane-clipboard-keeper DISPLAY TIMESTAMP < size text\n");
        return 2;
    }
    std::optional<std::string> input = pm::cliptext::detach_and_receive_text();
    if (!input) {
        return 1;
    }
    auto text = std::make_shared<const std::string>(std::move(*input));

    const std::string display = argv[1];
    XOpenResult opened =
        XConnection::open(display.empty() ? nullptr : display.c_str(), NeedXFixes::No);
    if (!opened.connection) {
        return 1;
    }
    Keeper keeper(*opened.connection);
    if (!keeper.take(std::move(text), acquired)) {
        return 0;
    }
    run_event_loop(*opened.connection, keeper, -1);
    return 0;
}
