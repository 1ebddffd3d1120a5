// Starts the agent's connection and thread, and relays the UI thread's calls to them.
#include "clipboard_agent.h"

#include "agent_loop.h"
#include "cliptext/agent_thread.h"
#include "wayland_connection.h"

#include <cstdlib>
#include <utility>

namespace pm::wl {

// Opens the connection, the mailbox and the loop on the caller's thread, each step able to fail
// with a reason, then starts a thread that runs the loop. From then on texts, changes and the loss
// cross between the threads through the mailbox, while the idle flag goes straight to the loop's
// recycler. Destruction stops and joins that thread before the parts it uses are freed.
AgentStart ClipboardAgent::start(const char* display_name, std::function<void()> wake,
                                 cliptext::AgentOptions options) {
    WaylandOpen opened = WaylandConnection::open(display_name);
    if (!opened.connection) {
        return {nullptr, std::move(opened.error)};
    }
    auto mailbox = std::make_unique<cliptext::AgentMailbox>(std::move(wake));
    if (mailbox->fd() < 0) {
        return {nullptr, "cannot create the agent's eventfd"};
    }
    const char* named = display_name ? display_name : std::getenv("WAYLAND_DISPLAY");
    const std::string display = named ? named : "";
    // The loop keeps references to the connection and the mailbox; both live on the heap, so
    // moving their owners into the agent below leaves those references good.
    auto loop = std::make_unique<AgentLoop>(*opened.connection, *mailbox, options, display);
    // Listening before start() returns, so that a change made right after it is never missed.
    if (!loop->begin()) {
        return {nullptr, "the compositor gave no clipboard for its seat"};
    }
    std::unique_ptr<ClipboardAgent> agent(new ClipboardAgent(
        std::move(mailbox), std::move(opened.connection), std::move(loop), display));
    return {std::move(agent), {}};
}

ClipboardAgent::ClipboardAgent(std::unique_ptr<cliptext::AgentMailbox> mailbox,
                               std::unique_ptr<WaylandConnection> connection,
                               std::unique_ptr<AgentLoop> loop, std::string display)
    : mailbox_(std::move(mailbox)), connection_(std::move(connection)), loop_(std::move(loop)) {
    // Started in the body, once the members it reads through `this` are set.
    thread_ = std::thread([this, display = std::move(display)] {
        // Writing to a pipe whose reader has quit would otherwise raise SIGPIPE, which by default
        // ends the whole process.
        cliptext::block_sigpipe_on_this_thread();
        if (run_event_loop(connection_->display(), *loop_, mailbox_->fd()) ==
            LoopEnd::ConnectionLost) {
            mailbox_->publish_loss("lost the connection to the Wayland compositor " + display +
                                   " (the compositor is gone)");
        }
        // Reached after an ordinary stop as well as after a loss, which is published first.
        mailbox_->agent_stopped();
    });
}

ClipboardAgent::~ClipboardAgent() {
    // Must come before the join: a loop still running ends only on this request or a lost
    // connection.
    mailbox_->post_stop();
    thread_.join();
}

void ClipboardAgent::set_text(SharedText utf8_lf, ClipboardWriteKind kind) {
    mailbox_->post_write(std::move(utf8_lf), kind);
}

void ClipboardAgent::set_text(OutgoingText cf_text, ClipboardWriteKind kind) {
    mailbox_->post_write(std::move(cf_text), kind);
}

std::optional<cliptext::ClipboardChange> ClipboardAgent::take_change() {
    return mailbox_->take_change();
}

void ClipboardAgent::set_ui_idle(bool idle) {
    loop_->recycler()->set_ui_idle(idle);
}

std::optional<std::string> ClipboardAgent::current_text() const {
    return mailbox_->current_text();
}

std::optional<std::string> ClipboardAgent::loss() const {
    return mailbox_->loss();
}

std::string_view ClipboardAgent::protocol() const {
    return connection_->protocol().global;
}

} // namespace pm::wl
