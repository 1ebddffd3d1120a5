// corvane-wayland-clipboard-keeper: serves a finished program's clipboard text until another
// program takes the selection.
#include "data_control.h"
#include "event_loop.h"
#include "pipe_reader.h"
#include "source_server.h"
#include "wayland_connection.h"

#include "base/clipboard_write_kind.h"
#include "cliptext/keeper_launch.h"

#include <wayland-client-core.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Usage: corvane-wayland-clipboard-keeper DISPLAY < size text, where size is the text's length
// as a native 64-bit integer and DISPLAY the compositor's name ("" for $WAYLAND_DISPLAY).

namespace {

using namespace pm::wl;
using pm::SharedText;

// A reader that takes no byte for this long is dropped; so is the program's answer when we
// read the selection back.
constexpr Millis kTransferTimeout{5000};
// What we read the program's selection back as: the type every writer of text offers.
constexpr std::string_view kCheckType = kTextTypes.front();

// The data-control protocol has no timestamps to tell a newer selection from the program's, so
// the keeper first reads the selection back: only while it is still the program's text does
// the keeper take it over, never a text that another program has put there since.
class Keeper final : public LoopSink {
public:
    Keeper(WaylandConnection& wayland, SharedText text)
        : wayland_(wayland), text_(std::move(text)),
          reader_(kTransferTimeout, pm::cliptext::TextForm::AsSent), server_(kTransferTimeout) {}

    bool begin() {
        device_ = get_data_device(wayland_.protocol(), wayland_.manager(), wayland_.seat());
        listen(device_.get(), kDeviceListener, this);
        return wl_display_roundtrip(wayland_.display()) >= 0 && stage_ != Stage::Waiting;
    }

    void on_wake(TimePoint) override {}
    void add_watched(std::vector<pollfd>& fds) const override {
        if (reader_.reading()) {
            fds.push_back({reader_.fd(), POLLIN, 0});
        }
        server_.add_watched(fds);
    }
    void on_ready(const pollfd& fd, TimePoint now) override {
        if (reader_.reading() && fd.fd == reader_.fd()) {
            checked(reader_.on_readable(now));
        } else {
            server_.on_ready(fd, now);
        }
    }
    void on_tick(TimePoint now) override {
        checked(reader_.on_tick(now));
        server_.on_tick(now);
    }
    std::optional<TimePoint> next_deadline() const override {
        return earliest(reader_.next_deadline(), server_.next_deadline());
    }
    bool finished() const override { return stage_ == Stage::Done && !server_.transferring(); }

private:
    enum class Stage { Waiting, Checking, Serving, Done };

    static void on_data_offer(void* data, wl_proxy*, wl_proxy* offer) {
        auto& self = *static_cast<Keeper*>(data);
        listen(offer, kOfferListener, data);
        self.offers_.push_back({adopt_offer(offer), false});
    }
    static void on_offer_type(void* data, wl_proxy* offer, const char* mime_type) {
        for (Offer& o : static_cast<Keeper*>(data)->offers_) {
            if (o.proxy.get() == offer && mime_type == kCheckType) {
                o.has_text = true;
            }
        }
    }
    static void on_selection(void* data, wl_proxy*, wl_proxy* offer) {
        static_cast<Keeper*>(data)->selection_changed(offer);
    }
    static void on_primary_selection(void* data, wl_proxy*, wl_proxy* offer) {
        auto& offers = static_cast<Keeper*>(data)->offers_;
        std::erase_if(offers, [&](const Offer& o) { return o.proxy.get() == offer; });
    }
    static void on_finished(void* data, wl_proxy*) { static_cast<Keeper*>(data)->stop(); }
    static void on_send(void* data, wl_proxy*, const char* mime_type, std::int32_t fd) {
        static_cast<Keeper*>(data)->server_.on_send(mime_type, pm::cliptext::UniqueFd(fd),
                                                    Clock::now());
    }
    static void on_cancelled(void* data, wl_proxy*) { static_cast<Keeper*>(data)->stop(); }

    void selection_changed(wl_proxy* offer) {
        const auto found = std::find_if(offers_.begin(), offers_.end(),
                                        [&](const Offer& o) { return o.proxy.get() == offer; });
        const bool readable = found != offers_.end() && found->has_text;
        Offer current = found != offers_.end() ? std::move(*found) : Offer{};
        offers_.clear();
        // The first selection is the program's; any later one, before ours, is another's.
        if (stage_ != Stage::Waiting) {
            if (stage_ == Stage::Checking) {
                stop();
            }
            return;
        }
        std::optional<Pipe> pipe = readable ? reading_pipe() : std::nullopt;
        if (!pipe) {
            stop();
            return;
        }
        receive(current.proxy.get(), std::string(kCheckType).c_str(), pipe->write_end.get());
        pipe->write_end.reset();
        reader_.start(std::move(pipe->read_end), pm::cliptext::SourceEncoding::Utf8, Clock::now());
        stage_ = Stage::Checking;
    }

    void checked(std::optional<PipeOutcome> outcome) {
        if (!outcome) {
            return;
        }
        if (!outcome->complete || outcome->text != *text_) {
            stop();
            return;
        }
        source_ = create_data_source(wayland_.protocol(), wayland_.manager());
        listen(source_.get(), kSourceListener, this);
        for (const std::string_view type : kTextTypes) {
            offer_type(source_.get(), std::string(type).c_str());
        }
        // The text has been on the clipboard already, so every program of ours has seen it: it
        // is marked as no new copy, or they would merge it again when we take over.
        offer_type(source_.get(), pm::kAutomaticWriteMarker);
        set_selection(device_.get(), source_.get());
        server_.own(pm::cliptext::ServedText(text_));
        stage_ = Stage::Serving;
    }

    // Once another program has the selection, transfers already under way still finish.
    void stop() {
        reader_.cancel();
        source_.reset();
        server_.own({});
        stage_ = Stage::Done;
    }

    struct Offer {
        Proxy proxy;
        bool has_text = false;
    };
    static const DeviceListener kDeviceListener;
    static const SourceListener kSourceListener;
    static const OfferListener kOfferListener;

    WaylandConnection& wayland_;
    SharedText text_;
    Proxy device_;
    Proxy source_;
    std::vector<Offer> offers_;
    PipeReader reader_;
    SourceServer server_;
    Stage stage_ = Stage::Waiting;
};

const DeviceListener Keeper::kDeviceListener{&Keeper::on_data_offer, &Keeper::on_selection,
                                             &Keeper::on_finished, &Keeper::on_primary_selection};
const SourceListener Keeper::kSourceListener{&Keeper::on_send, &Keeper::on_cancelled};
const OfferListener Keeper::kOfferListener{&Keeper::on_offer_type};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: corvane-wayland-clipboard-keeper DISPLAY < size text\n");
        return 2;
    }
    std::optional<std::string> input = pm::cliptext::detach_and_receive_text();
    if (!input) {
        return 1;
    }
    const std::string display = argv[1];
    WaylandOpen opened = WaylandConnection::open(display.empty() ? nullptr : display.c_str());
    if (!opened.connection) {
        return 1;
    }
    Keeper keeper(*opened.connection, std::make_shared<const std::string>(std::move(*input)));
    if (!keeper.begin()) {
        return 1;
    }
    run_event_loop(opened.connection->display(), keeper, -1);
    return 0;
}
