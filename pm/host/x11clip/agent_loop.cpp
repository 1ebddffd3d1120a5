// Dispatches the agent's X events and walks through the hand-off when the agent is destroyed.
#include "agent_loop.h"

#include "keeper_launch.h"
#include "manager_handoff.h"

#include "base/utf8.h"

#include <cstdio>
#include <utility>

namespace pm::x11 {

namespace {

// A manager that keeps taking chunks may need seconds for a very large text (about 3 s for
// 50 MB with established ones); one that makes no progress for options.timeout is given up on,
// and none is waited for longer than this in all.
constexpr auto kLongestManagerSave = std::chrono::seconds(30);
// A clipboard manager takes the clipboard as soon as its owner goes; we take it back only when
// none has within this time.
constexpr auto kRetakeGrace = std::chrono::milliseconds(100);

template <typename Event>
const Event& as(const xcb_generic_event_t& event) {
    return reinterpret_cast<const Event&>(event);
}

} // namespace

AgentLoop::AgentLoop(XConnection& x, cliptext::AgentMailbox& mailbox, AgentOptions options,
                     std::string display)
    : x_(x), mailbox_(mailbox), options_(options), display_(std::move(display)),
      reader_(x, options.timeout, options.text_form), server_(x, options.timeout) {}

void AgentLoop::begin() {
    const std::uint32_t events = XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                 XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                 XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE;
    xcb_xfixes_select_selection_input(x_.get(), x_.window(), x_.atoms().clipboard, events);
    if (x_.selection_owner(x_.atoms().clipboard) != XCB_NONE) {
        read_write_count_ = mailbox_.write_count();
        reader_.start(XCB_CURRENT_TIME, Clock::now());
    }
}

void AgentLoop::on_x_event(const xcb_generic_event_t& event, TimePoint now) {
    const std::uint8_t type = event_type(event);
    if (type == x_.xfixes_selection_event()) {
        on_owner_change(as<xcb_xfixes_selection_notify_event_t>(event), now);
        return;
    }
    switch (type) {
    case XCB_SELECTION_REQUEST:
        server_.on_request(as<xcb_selection_request_event_t>(event), now);
        break;
    case XCB_SELECTION_NOTIFY:
        on_selection_notify(as<xcb_selection_notify_event_t>(event), now);
        break;
    case XCB_SELECTION_CLEAR: on_selection_clear(as<xcb_selection_clear_event_t>(event)); break;
    case XCB_PROPERTY_NOTIFY: {
        const auto& notify = as<xcb_property_notify_event_t>(event);
        if (notify.window == x_.window()) {
            publish(reader_.on_property_notify(notify, now));
        } else {
            server_.on_property_notify(notify, now);
        }
        break;
    }
    default:
        // Errors land here too: BadWindow from a requestor that vanished mid-transfer is
        // expected, and that transfer's own timeout cleans up after it.
        break;
    }
}

void AgentLoop::on_owner_change(const xcb_xfixes_selection_notify_event_t& notify, TimePoint now) {
    if (phase_ != Phase::Running || notify.selection != x_.atoms().clipboard) {
        return;
    }
    // Our own write coming back, or a notice from before it: the server sends SelectionClear
    // before the notice of whoever takes the clipboard from us, so while we own it every
    // notice of another owner is older than our write.
    if (notify.owner == x_.window() || server_.owns()) {
        return;
    }
    read_write_count_ = mailbox_.write_count();
    if (notify.owner == XCB_NONE) {
        // The owner has gone without handing its text on. Gone is not emptied: the text it
        // held is what the desktop and our program still show, so it stays on the clipboard.
        reader_.cancel();
        retake_at_ = now + kRetakeGrace;
        return;
    }
    retake_at_.reset();
    reader_.start(notify.timestamp, now);
}

// The text goes back marked: another program of ours has seen it already and must not take it
// for a new copy.
void AgentLoop::retake_if_ownerless() {
    retake_at_.reset();
    const SharedText known = mailbox_.current();
    if (!known || server_.owns() || x_.selection_owner(x_.atoms().clipboard) != XCB_NONE) {
        return;
    }
    take_ownership(cliptext::ServedText(options_.text_form == TextForm::CrLf
                                            ? std::make_shared<const std::string>(
                                                  utf8::normalize(*known, utf8::LineEnd::Lf))
                                            : known),
                   true);
}

void AgentLoop::on_selection_notify(const xcb_selection_notify_event_t& notify, TimePoint now) {
    if (const std::optional<ManagerAnswer> answer = manager_answer(x_, notify)) {
        if (phase_ == Phase::SavingToManager) {
            if (*answer == ManagerAnswer::Saved) {
                drain();
            } else {
                hand_to_keeper(now);
            }
        }
        return;
    }
    publish(reader_.on_selection_notify(notify, now));
}

void AgentLoop::on_selection_clear(const xcb_selection_clear_event_t& clear) {
    // A clear stamped before our latest acquisition belongs to an earlier ownership.
    if (clear.selection != x_.atoms().clipboard || !server_.owns() ||
        time_before(clear.time, server_.acquired())) {
        return;
    }
    server_.disown();
    if (phase_ == Phase::WaitingForKeeper) {
        drain();
    }
}

void AgentLoop::on_wake(TimePoint now) {
    const cliptext::AgentMailbox::Commands commands = mailbox_.take_commands();
    if (commands.write && phase_ == Phase::Running) {
        take_ownership(commands.write, commands.kind == ClipboardWriteKind::Automatic);
    }
    if (commands.stop && phase_ == Phase::Running) {
        begin_exit(now);
    }
}

void AgentLoop::take_ownership(cliptext::ServedText text, bool automatic_write) {
    reader_.cancel();
    retake_at_.reset();
    const std::optional<xcb_timestamp_t> time = x_.server_time();
    if (!time) {
        return;
    }
    xcb_set_selection_owner(x_.get(), x_.window(), x_.atoms().clipboard, *time);
    server_.own(std::move(text), *time, automatic_write);
}

void AgentLoop::publish(std::optional<ReadOutcome> outcome) {
    if (!outcome || phase_ != Phase::Running) {
        return;
    }
    switch (outcome->status) {
    case ReadStatus::Text:
        mailbox_.publish({reader_.share(std::move(outcome->text)), outcome->automatic_write},
                         read_write_count_);
        break;
    case ReadStatus::NoText: mailbox_.publish({nullptr, false}, read_write_count_); break;
    case ReadStatus::Failed:
        // Nothing is known about the new text, so what we knew stands.
        break;
    }
}

void AgentLoop::begin_exit(TimePoint now) {
    reader_.cancel();
    retake_at_.reset();
    if (!server_.owns() || options_.exit_handoff == ExitHandoff::DropText) {
        drain();
        return;
    }
    // What is handed on has been on the clipboard: no new copy for another program of ours.
    server_.own(server_.text(), server_.acquired(), true);
    if (ask_manager_to_save(x_)) {
        phase_ = Phase::SavingToManager;
        phase_started_ = now;
        return;
    }
    hand_to_keeper(now);
}

void AgentLoop::hand_to_keeper(TimePoint now) {
    if (!server_.owns()) {
        drain();
        return;
    }
    const std::optional<std::filesystem::path> keeper = find_keeper();
    const KeeperLaunch launch = keeper ? launch_keeper(*keeper, display_, server_.acquired(),
                                                       *server_.text().desktop_form())
                                       : KeeperLaunch{std::string(kKeeperName) + " not found"};
    if (!launch.ok()) {
        std::fprintf(stderr, "corvane: the clipboard empties on exit: %s\n", launch.error.c_str());
        drain();
        return;
    }
    phase_ = Phase::WaitingForKeeper;
    phase_started_ = now;
}

void AgentLoop::drain() {
    server_.disown();
    phase_ = Phase::Draining;
}

std::optional<TimePoint> AgentLoop::phase_deadline() const {
    switch (phase_) {
    case Phase::SavingToManager: {
        const TimePoint active = std::max(phase_started_, server_.last_activity());
        return std::min(active + options_.timeout, phase_started_ + kLongestManagerSave);
    }
    case Phase::WaitingForKeeper: return phase_started_ + options_.timeout;
    case Phase::Running:
    case Phase::Draining: return std::nullopt;
    }
    return std::nullopt;
}

void AgentLoop::on_tick(TimePoint now) {
    publish(reader_.on_tick(now));
    server_.on_tick(now);
    if (retake_at_ && now >= *retake_at_ && phase_ == Phase::Running) {
        retake_if_ownerless();
    }
    const std::optional<TimePoint> deadline = phase_deadline();
    if (!deadline || now < *deadline) {
        return;
    }
    if (phase_ == Phase::SavingToManager) {
        hand_to_keeper(now);
    } else {
        std::fprintf(stderr, "corvane: the clipboard keeper did not take the clipboard\n");
        drain();
    }
}

std::optional<TimePoint> AgentLoop::next_deadline() const {
    return earliest(earliest(reader_.next_deadline(), server_.next_deadline()),
                    earliest(phase_deadline(), retake_at_));
}

bool AgentLoop::finished() const {
    return phase_ == Phase::Draining && !server_.transferring();
}

} // namespace pm::x11
