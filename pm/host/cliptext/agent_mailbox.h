// What the UI thread and the agent thread hand each other: writes, the stop request, changes.
#pragma once

#include "served_text.h"
#include "unique_fd.h"

#include "base/outgoing_text.h"
#include "base/shared_text.h"
#include "host/host.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pm::cliptext {

// A change of the desktop clipboard made by another program, its text in the agent's form: the
// one the agent read, handed over without a copy.
struct ClipboardChange {
    SharedText text; // null: the clipboard holds no text (or nothing at all)
    // The new clipboard carries another Corvane's automatic-write marker.
    bool automatic_write = false;
};

class AgentMailbox {
public:
    explicit AgentMailbox(std::function<void()> wake);
    // Owns an eventfd that the agent thread polls.
    AgentMailbox(const AgentMailbox&) = delete;
    AgentMailbox& operator=(const AgentMailbox&) = delete;

    // The eventfd that becomes readable when a command is posted; -1 if none could be made.
    int fd() const { return event_fd_.get(); }

    // UI side. Whatever a write replaces (the last text known, an older write not yet taken,
    // changes not yet taken) is let go on the agent's thread, in its next take_commands.
    //
    // A text in the desktop's form already.
    void post_write(SharedText utf8, ClipboardWriteKind kind);
    // Our CF_TEXT, served through a ServedText; current() is null after it: the text known
    // before is what our write replaced, and no desktop form of ours is made here.
    void post_write(OutgoingText cf_text, ClipboardWriteKind kind);
    void post_stop();
    std::optional<ClipboardChange> take_change();
    std::optional<std::string> current_text() const;
    // What happened, once the agent has lost its connection for good.
    std::optional<std::string> loss() const;

    // Agent side.
    struct Commands {
        ServedText write; // the newest text to own, if one was posted since the last call
        ClipboardWriteKind kind = ClipboardWriteKind::Ordinary; // of that write
        bool stop = false;
    };
    // Lets go of what the UI side's writes replaced.
    Commands take_commands();
    // The agent's thread takes no more commands (its loop has ended): lets go of what waits for
    // it, and from now on a write lets go of what it replaces itself.
    void agent_stopped();
    // Counts our writes; a read that began under an older count is older than our write.
    std::uint64_t write_count() const;
    // Queues another program's change (text null: no text) and calls wake, unless one of our
    // writes was posted after the read began.
    void publish(ClipboardChange change, std::uint64_t write_count_at_start);
    // The connection has gone: says so (one line) and calls wake.
    void publish_loss(std::string what);
    // The last text known to be on the clipboard, shared (null: none).
    SharedText current() const;

private:
    void signal();
    // Under the lock, for a write: counts it, and moves what it replaces to to_release_, or,
    // once the agent's thread has stopped, into the result, to be let go outside the lock.
    std::vector<std::shared_ptr<const void>> replace_for_write(ClipboardWriteKind kind);

    std::function<void()> wake_;
    cliptext::UniqueFd event_fd_;
    mutable std::mutex mutex_;
    std::deque<ClipboardChange> changes_;
    SharedText current_;
    ServedText pending_write_;
    std::vector<std::shared_ptr<const void>> to_release_;
    bool agent_stopped_ = false;
    ClipboardWriteKind pending_kind_ = ClipboardWriteKind::Ordinary;
    bool stop_ = false;
    std::optional<std::string> loss_;
    std::uint64_t write_count_ = 0;
};

} // namespace pm::cliptext
