// The agent's mailbox between the UI thread and the agent thread.
#include "agent_mailbox.h"

#include <sys/eventfd.h>

#include <utility>

namespace pm::cliptext {

// Passes clipboard texts between two threads under one mutex. Posted writes and the stop request
// wait for take_commands and are announced through an eventfd; published changes wait for
// take_change and are announced through the wake callback. A new write replaces the pending one,
// while changes queue in order until a write discards them. Replaced texts are moved out under the
// lock and freed after it, so a slow free does not hold up the other thread.
AgentMailbox::AgentMailbox(std::function<void()> wake)
    : wake_(std::move(wake)), event_fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void AgentMailbox::signal() {
    // Adds 1 to the eventfd's counter, so several posts before the agent reads it merge into one
    // wake-up.
    eventfd_write(event_fd_.get(), 1);
}

std::vector<std::shared_ptr<const void>> AgentMailbox::replace_for_write(ClipboardWriteKind kind) {
    ++write_count_;
    pending_kind_ = kind;
    for (ClipboardChange& change : changes_) {
        to_release_.push_back(std::move(change.text));
    }
    changes_.clear();
    to_release_.push_back(std::exchange(current_, nullptr));
    to_release_.push_back(std::exchange(pending_write_, {}).holder());
    // With two changes queued, four entries are added (some may be null): both changes, the
    // current text and the pending write.
    return agent_stopped_ ? std::exchange(to_release_, {})
                          : std::vector<std::shared_ptr<const void>>{};
}

void AgentMailbox::post_write(SharedText text, ClipboardWriteKind kind) {
    std::vector<std::shared_ptr<const void>> replaced;
    {
        std::lock_guard lock(mutex_);
        replaced = replace_for_write(kind);
        // Copies the pointer before the move below empties it; both members then share one text.
        current_ = text;
        pending_write_ = ServedText(std::move(text));
    }
    signal();
}

void AgentMailbox::post_write(OutgoingText cf_text, ClipboardWriteKind kind) {
    // Declared outside the locked block, so that its texts are freed after the unlock.
    std::vector<std::shared_ptr<const void>> replaced;
    {
        std::lock_guard lock(mutex_);
        replaced = replace_for_write(kind);
        pending_write_ = ServedText(std::move(cf_text));
    }
    signal();
}

void AgentMailbox::agent_stopped() {
    std::vector<std::shared_ptr<const void>> waiting;
    {
        std::lock_guard lock(mutex_);
        agent_stopped_ = true;
        waiting.swap(to_release_);
    }
}

void AgentMailbox::post_stop() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    signal();
}

std::optional<ClipboardChange> AgentMailbox::take_change() {
    std::lock_guard lock(mutex_);
    if (changes_.empty()) {
        return std::nullopt;
    }
    ClipboardChange change = std::move(changes_.front());
    changes_.pop_front();
    return change;
}

SharedText AgentMailbox::current() const {
    std::lock_guard lock(mutex_);
    return current_;
}

std::optional<std::string> AgentMailbox::current_text() const {
    const SharedText text = current();
    // The copy is made outside the lock, so the agent thread never waits for it.
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

std::optional<std::string> AgentMailbox::loss() const {
    std::lock_guard lock(mutex_);
    return loss_;
}

void AgentMailbox::publish_loss(std::string what) {
    {
        std::lock_guard lock(mutex_);
        loss_ = std::move(what);
    }
    if (wake_) {
        wake_();
    }
}

AgentMailbox::Commands AgentMailbox::take_commands() {
    std::vector<std::shared_ptr<const void>> replaced;
    Commands commands;
    {
        std::lock_guard lock(mutex_);
        replaced.swap(to_release_);
        // The write is taken once, but stop_ stays set, so later calls report it too.
        commands = {std::exchange(pending_write_, {}), pending_kind_, stop_};
    }
    return commands;
}

std::uint64_t AgentMailbox::write_count() const {
    std::lock_guard lock(mutex_);
    return write_count_;
}

void AgentMailbox::publish(ClipboardChange change, std::uint64_t write_count_at_start) {
    SharedText previous;
    {
        std::lock_guard lock(mutex_);
        // A read begun at count 3 is dropped if a post has since made it 4. Checked under the lock
        // that guards the store, so no write can slip in between.
        if (write_count_at_start != write_count_) {
            return;
        }
        previous = std::exchange(current_, change.text);
        changes_.push_back(std::move(change));
    }
    // Called unlocked, so the callback may itself call take_change without deadlock.
    if (wake_) {
        wake_();
    }
    // Freeing a large previous text takes milliseconds; the change is announced first.
    previous.reset();
}

} // namespace pm::cliptext
