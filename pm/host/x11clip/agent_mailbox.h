// What the UI thread and the agent thread hand each other: writes, the stop request, changes.
#pragma once

#include "base/shared_text.h"
#include "clipboard_agent.h"
#include "unique_fd.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace pm::x11 {

class AgentMailbox {
public:
    explicit AgentMailbox(std::function<void()> wake);
    // Owns an eventfd that the agent thread polls.
    AgentMailbox(const AgentMailbox&) = delete;
    AgentMailbox& operator=(const AgentMailbox&) = delete;

    // The eventfd that becomes readable when a command is posted; -1 if none could be made.
    int fd() const { return event_fd_.get(); }

    // UI side.
    void post_write(std::string utf8, bool automatic_write);
    void post_stop();
    std::optional<ClipboardChange> take_change();
    std::optional<std::string> current_text() const;

    // Agent side.
    struct Commands {
        SharedText write; // the newest text to own, if one was posted since the last call
        bool automatic_write = false; // that text is an automatic write
        bool stop = false;
    };
    Commands take_commands();
    // Counts our writes; a read that began under an older count is older than our write.
    std::uint64_t write_count() const;
    // Queues another program's change (text null: no text) and calls wake, unless one of our
    // writes was posted after the read began.
    void publish(ClipboardChange change, std::uint64_t write_count_at_start);
    // The last text known to be on the clipboard, shared (null: none).
    SharedText current() const;

private:
    void signal();

    std::function<void()> wake_;
    UniqueFd event_fd_;
    mutable std::mutex mutex_;
    std::deque<ClipboardChange> changes_;
    SharedText current_;
    SharedText pending_write_;
    bool pending_automatic_ = false;
    bool stop_ = false;
    std::uint64_t write_count_ = 0;
};

} // namespace pm::x11
