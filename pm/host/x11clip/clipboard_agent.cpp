// Starts the agent's connection and thread, and relays the UI thread's calls to them.
#include "clipboard_agent.h"

#include "agent_loop.h"
#include "cliptext/agent_thread.h"
#include "x_connection.h"

#include <cstdlib>
#include <utility>

namespace pm::x11 {

AgentStart ClipboardAgent::start(const char* display_name, std::function<void()> wake,
                                 AgentOptions options) {
    // XFixes is required because the notices of a new clipboard owner come through it.
    XOpenResult opened = XConnection::open(display_name, NeedXFixes::Yes);
    if (!opened.connection) {
        return {nullptr, std::move(opened.error)};
    }
    auto mailbox = std::make_unique<cliptext::AgentMailbox>(std::move(wake));
    // Without the eventfd the loop would poll the X socket alone, and a posted write or stop could
    // not wake it.
    if (mailbox->fd() < 0) {
        return {nullptr, "cannot create the agent's eventfd"};
    }
    // Kept for launching the keeper on the same display. A null from getenv becomes "", since a
    // std::string cannot be built from null.
    const char* display = display_name ? display_name : std::getenv("DISPLAY");
    auto loop =
        std::make_unique<AgentLoop>(*opened.connection, *mailbox, options, display ? display : "");
    // The loop holds references to the connection and the mailbox. Moving the unique_ptrs leaves
    // both objects where they are, so those references stay valid.
    std::unique_ptr<ClipboardAgent> agent(
        new ClipboardAgent(std::move(mailbox), std::move(opened.connection), std::move(loop)));
    return {std::move(agent), {}};
}

ClipboardAgent::ClipboardAgent(std::unique_ptr<cliptext::AgentMailbox> mailbox,
                               std::unique_ptr<XConnection> connection,
                               std::unique_ptr<AgentLoop> loop)
    : mailbox_(std::move(mailbox)), connection_(std::move(connection)), loop_(std::move(loop)) {
    // Subscribed to owner changes before start() returns (begin() ends with a round trip), so
    // that a change made right after it is never missed.
    loop_->begin();
    thread_ = std::thread([this] {
        cliptext::block_sigpipe_on_this_thread();
        run_event_loop(*connection_, *loop_, mailbox_->fd());
        // Reached both after the exit hand-off and after a lost X connection, as nobody takes
        // commands from the mailbox from here on.
        mailbox_->agent_stopped();
    });
}

// The stop request makes the loop hand the text on and finish running transfers, and join waits
// for that. Only then may the loop, connection and mailbox be destroyed, as the thread uses them
// all.
ClipboardAgent::~ClipboardAgent() {
    mailbox_->post_stop();
    thread_.join();
}

// Only posts the text: the agent's thread becomes the owner when on_wake takes the command.
void ClipboardAgent::set_text(SharedText utf8_lf, ClipboardWriteKind kind) {
    mailbox_->post_write(std::move(utf8_lf), kind);
}

void ClipboardAgent::set_text(OutgoingText cf_text, ClipboardWriteKind kind) {
    mailbox_->post_write(std::move(cf_text), kind);
}

std::optional<ClipboardChange> ClipboardAgent::take_change() {
    return mailbox_->take_change();
}

// Goes past the mailbox straight to the recycler, which may be used from both threads.
void ClipboardAgent::set_ui_idle(bool idle) {
    loop_->recycler()->set_ui_idle(idle);
}

std::optional<std::string> ClipboardAgent::current_text() const {
    return mailbox_->current_text();
}

} // namespace pm::x11
