// Follows the seat's selection, reads other programs' texts, serves ours, hands it on at exit.
#include "agent_loop.h"

#include "keeper_program.h"

#include "cliptext/keeper_launch.h"

#include <wayland-client-core.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace pm::wl {

const DeviceListener AgentLoop::kDeviceListener{&AgentLoop::on_data_offer, &AgentLoop::on_selection,
                                                &AgentLoop::on_finished,
                                                &AgentLoop::on_primary_selection};
const SourceListener AgentLoop::kSourceListener{&AgentLoop::on_send, &AgentLoop::on_cancelled};
const OfferListener AgentLoop::kOfferListener{&AgentLoop::on_offer_type};

AgentLoop::AgentLoop(WaylandConnection& connection, cliptext::AgentMailbox& mailbox,
                     cliptext::AgentOptions options, std::string display)
    : wayland_(connection), mailbox_(mailbox), options_(options), display_(std::move(display)),
      reader_(options.timeout, options.text_form), server_(options.timeout) {}

bool AgentLoop::begin() {
    device_ = get_data_device(wayland_.protocol(), wayland_.manager(), wayland_.seat());
    listen(device_.get(), kDeviceListener, this);
    // The compositor answers the new device with the present selection at once.
    return wl_display_roundtrip(wayland_.display()) >= 0 && first_selection_seen_;
}

void AgentLoop::on_data_offer(void* data, wl_proxy*, wl_proxy* offer) {
    auto& self = *static_cast<AgentLoop*>(data);
    listen(offer, kOfferListener, data);
    self.announced_.push_back({adopt_offer(offer), {}});
}

void AgentLoop::on_offer_type(void* data, wl_proxy* offer, const char* mime_type) {
    auto& self = *static_cast<AgentLoop*>(data);
    for (Offer& announced : self.announced_) {
        if (announced.proxy.get() == offer) {
            announced.types.emplace_back(mime_type);
        }
    }
}

std::optional<AgentLoop::Offer> AgentLoop::take_offer(wl_proxy* proxy) {
    const auto found = std::find_if(announced_.begin(), announced_.end(),
                                    [&](const Offer& offer) { return offer.proxy.get() == proxy; });
    if (found == announced_.end()) {
        return std::nullopt;
    }
    Offer offer = std::move(*found);
    announced_.erase(found);
    return offer;
}

void AgentLoop::on_selection(void* data, wl_proxy*, wl_proxy* offer) {
    auto& self = *static_cast<AgentLoop*>(data);
    self.selection_changed(offer ? self.take_offer(offer) : std::nullopt, Clock::now());
}

void AgentLoop::on_primary_selection(void* data, wl_proxy*, wl_proxy* offer) {
    // The primary selection is not the clipboard: its offer is let go at once.
    if (offer) {
        static_cast<AgentLoop*>(data)->take_offer(offer);
    }
}

void AgentLoop::on_finished(void* data, wl_proxy*) {
    // The seat has gone: nothing more is heard of the clipboard, and our writes stay ours.
    auto& self = *static_cast<AgentLoop*>(data);
    self.reader_.cancel();
    self.selection_.reset();
    self.source_.reset();
    self.device_.reset();
}

void AgentLoop::selection_changed(std::optional<Offer> offer, TimePoint now) {
    ++selections_seen_;
    // An empty clipboard at start is no change: only a text there at start is announced.
    const bool at_start = !std::exchange(first_selection_seen_, true);
    // The offer before is let go: its owner's pipe is read on, and a newer read replaces it.
    selection_ = std::move(offer);
    // While our source is the selection, a selection event is our own write coming back, or
    // one sent before the compositor took our write: the compositor cancels our source before
    // it tells us of anyone who takes the selection from us.
    if (phase_ != Phase::Running || source_) {
        return;
    }
    reader_.cancel();
    read_write_count_ = mailbox_.write_count();
    if (!selection_) {
        if (!at_start) {
            mailbox_.publish({}, read_write_count_);
        }
        return;
    }
    const std::vector<std::string>& types = selection_->types;
    reading_automatic_ =
        std::find(types.begin(), types.end(), kAutomaticWriteMarker) != types.end();
    const auto text_type = std::find_if(kTextTypes.begin(), kTextTypes.end(), [&](auto type) {
        return std::find(types.begin(), types.end(), type) != types.end();
    });
    if (text_type == kTextTypes.end()) {
        mailbox_.publish({nullptr, reading_automatic_}, read_write_count_);
        return;
    }
    std::optional<Pipe> pipe = reading_pipe();
    if (!pipe) {
        // Nothing can be read now, so what we knew stands.
        return;
    }
    // The request carries its own copy of the write end, so ours goes at once: the owner's
    // close is then the end of the text.
    receive(selection_->proxy.get(), std::string(*text_type).c_str(), pipe->write_end.get());
    pipe->write_end.reset();
    reader_.start(std::move(pipe->read_end),
                  *text_type == kLatin1Type ? cliptext::SourceEncoding::Latin1
                                            : cliptext::SourceEncoding::Utf8,
                  now);
}

void AgentLoop::on_send(void* data, wl_proxy* source, const char* mime_type, std::int32_t fd) {
    auto& self = *static_cast<AgentLoop*>(data);
    cliptext::UniqueFd pipe(fd);
    if (source == self.source_.get()) {
        self.server_.on_send(mime_type, std::move(pipe), Clock::now());
    }
}

void AgentLoop::on_cancelled(void* data, wl_proxy* source) {
    auto& self = *static_cast<AgentLoop*>(data);
    if (source != self.source_.get()) {
        return;
    }
    // Another program (or the keeper) has the selection now; its selection event follows.
    self.source_.reset();
    self.server_.own({});
    if (self.phase_ == Phase::WaitingForKeeper) {
        self.drain();
    }
}

void AgentLoop::on_wake(TimePoint now) {
    const cliptext::AgentMailbox::Commands commands = mailbox_.take_commands();
    if (commands.write && phase_ == Phase::Running) {
        take_ownership(commands.write, commands.kind);
    }
    if (commands.stop && phase_ == Phase::Running) {
        begin_exit(now);
    }
}

void AgentLoop::take_ownership(cliptext::ServedText text, ClipboardWriteKind kind) {
    reader_.cancel();
    if (!device_) {
        return;
    }
    Proxy source = create_data_source(wayland_.protocol(), wayland_.manager());
    listen(source.get(), kSourceListener, this);
    for (const std::string_view type : kTextTypes) {
        offer_type(source.get(), std::string(type).c_str());
    }
    if (kind == ClipboardWriteKind::Automatic) {
        offer_type(source.get(), kAutomaticWriteMarker);
    }
    set_selection(device_.get(), source.get());
    // Our earlier source, if the selection was still ours, is cancelled by this one.
    source_ = std::move(source);
    server_.own(std::move(text));
}

void AgentLoop::publish(std::optional<PipeOutcome> outcome) {
    if (!outcome || phase_ != Phase::Running) {
        return;
    }
    // A read that did not end well says nothing about the new text, so what we knew stands.
    if (!outcome->complete) {
        return;
    }
    // The end of the pipe is also what an owner leaves behind when it quits because another
    // program took the selection from it, perhaps before all its text was out. The compositor
    // has sent that selection before our round trip's answer, so a text cut short that way is
    // never announced: the newer selection is read instead.
    const std::uint64_t selection = selections_seen_;
    const bool newer =
        wl_display_roundtrip(wayland_.display()) < 0 || selections_seen_ != selection;
    if (newer || phase_ != Phase::Running) {
        return;
    }
    mailbox_.publish({reader_.share(std::move(outcome->text)), reading_automatic_},
                     read_write_count_);
}

void AgentLoop::begin_exit(TimePoint now) {
    reader_.cancel();
    if (!source_ || options_.exit_handoff == cliptext::ExitHandoff::DropText) {
        drain();
        return;
    }
    hand_to_keeper(now);
}

void AgentLoop::hand_to_keeper(TimePoint now) {
    const std::optional<std::filesystem::path> keeper = cliptext::find_keeper(kWaylandKeeper);
    const cliptext::KeeperLaunch launch =
        keeper ? cliptext::launch_keeper(*keeper, {display_}, *server_.text().desktop_form())
               : cliptext::KeeperLaunch{std::string(kWaylandKeeper.name) + " not found"};
    if (!launch.ok()) {
        std::fprintf(stderr, "corvane: the clipboard empties on exit: %s\n", launch.error.c_str());
        drain();
        return;
    }
    // Our source serves on meanwhile: the keeper reads it to know that it is still ours.
    phase_ = Phase::WaitingForKeeper;
    phase_started_ = now;
}

void AgentLoop::drain() {
    source_.reset();
    server_.own({});
    phase_ = Phase::Draining;
}

std::optional<TimePoint> AgentLoop::phase_deadline() const {
    if (phase_ != Phase::WaitingForKeeper) {
        return std::nullopt;
    }
    return phase_started_ + options_.timeout;
}

void AgentLoop::add_watched(std::vector<pollfd>& fds) const {
    if (reader_.reading()) {
        fds.push_back({reader_.fd(), POLLIN, 0});
    }
    server_.add_watched(fds);
}

void AgentLoop::on_ready(const pollfd& fd, TimePoint now) {
    if (reader_.reading() && fd.fd == reader_.fd()) {
        publish(reader_.on_readable(now));
        return;
    }
    server_.on_ready(fd, now);
}

void AgentLoop::on_tick(TimePoint now) {
    publish(reader_.on_tick(now));
    server_.on_tick(now);
    const std::optional<TimePoint> deadline = phase_deadline();
    if (deadline && now >= *deadline) {
        std::fprintf(stderr, "corvane: the clipboard keeper did not take the clipboard\n");
        drain();
    }
}

std::optional<TimePoint> AgentLoop::next_deadline() const {
    return earliest(earliest(reader_.next_deadline(), server_.next_deadline()), phase_deadline());
}

bool AgentLoop::finished() const {
    return phase_ == Phase::Draining && !server_.transferring();
}

} // namespace pm::wl
