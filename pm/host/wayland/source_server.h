// Serves our clipboard text to the programs that ask the compositor for it, each through the
// pipe it handed over, without ever blocking.
#pragma once

#include "event_loop.h"

#include "base/shared_text.h"
#include "cliptext/served_text.h"
#include "cliptext/unique_fd.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace pm::wl {

// The text types we offer, in the order we prefer to read them.
inline constexpr std::array<std::string_view, 5> kTextTypes = {
    "text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT", "STRING",
};
// STRING is ISO 8859-1, as on X11, where the programs asking for it come from.
inline constexpr std::string_view kLatin1Type = "STRING";

class SourceServer {
public:
    // idle_timeout: a reader that takes no byte for this long is dropped.
    explicit SourceServer(Millis idle_timeout) : idle_timeout_(idle_timeout) {}

    // The text that requests from now on get (transfers under way go on with theirs).
    void own(cliptext::ServedText text);
    const cliptext::ServedText& text() const { return text_; }

    // A reader asked for our text as mime_type through pipe; a type we do not serve closes it.
    void on_send(std::string_view mime_type, cliptext::UniqueFd pipe, TimePoint now);
    void add_watched(std::vector<pollfd>& fds) const;
    void on_ready(const pollfd& fd, TimePoint now);
    // Drops readers that have gone quiet.
    void on_tick(TimePoint now);
    std::optional<TimePoint> next_deadline() const;
    bool transferring() const { return !transfers_.empty(); }

private:
    struct Transfer {
        cliptext::UniqueFd pipe;
        SharedText bytes;
        std::size_t offset = 0;
        TimePoint last_activity;
    };
    // Writes what the pipe takes; true when the transfer has ended (done, or the reader gone).
    bool write_some(Transfer& transfer, TimePoint now);

    Millis idle_timeout_;
    cliptext::ServedText text_;
    std::vector<Transfer> transfers_;
};

} // namespace pm::wl
