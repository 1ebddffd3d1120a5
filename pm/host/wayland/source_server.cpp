// Our text into the readers' pipes, as much at a time as each pipe takes.
#include "source_server.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace pm::wl {

namespace {

// At most this much per reader and turn of the loop, so that one fast reader of a large text
// does not hold up the others or the next change.
constexpr std::size_t kMostPerTurn = std::size_t{16} << 20;

} // namespace

void SourceServer::own(cliptext::ServedText text) {
    text_ = std::move(text);
}

void SourceServer::on_send(std::string_view mime_type, cliptext::UniqueFd pipe, TimePoint now) {
    if (!text_ || std::find(kTextTypes.begin(), kTextTypes.end(), mime_type) == kTextTypes.end()) {
        return;
    }
    SharedText bytes = mime_type == kLatin1Type ? text_.latin1() : text_.desktop_form();
    // The reader's pipe must never block us: a reader that stops reading is dropped instead.
    ::fcntl(pipe.get(), F_SETFL, ::fcntl(pipe.get(), F_GETFL) | O_NONBLOCK);
    Transfer transfer{std::move(pipe), std::move(bytes), 0, now};
    // Most texts fit in the pipe at once and need no turn of their own.
    if (!write_some(transfer, now)) {
        transfers_.push_back(std::move(transfer));
    }
}

bool SourceServer::write_some(Transfer& transfer, TimePoint now) {
    const std::string& bytes = *transfer.bytes;
    for (std::size_t written = 0; written < kMostPerTurn && transfer.offset < bytes.size();) {
        const std::size_t length = std::min(bytes.size() - transfer.offset, kMostPerTurn - written);
        const ssize_t sent = ::write(transfer.pipe.get(), bytes.data() + transfer.offset, length);
        if (sent < 0) {
            if (errno == EINTR) {
                continue;
            }
            // EAGAIN: the pipe is full until the reader takes some; anything else: it has gone.
            return errno != EAGAIN;
        }
        transfer.offset += static_cast<std::size_t>(sent);
        written += static_cast<std::size_t>(sent);
        transfer.last_activity = now;
    }
    // The end of the text is the pipe's end: closing it tells the reader.
    return transfer.offset == bytes.size();
}

void SourceServer::add_watched(std::vector<pollfd>& fds) const {
    for (const Transfer& transfer : transfers_) {
        fds.push_back({transfer.pipe.get(), POLLOUT, 0});
    }
}

void SourceServer::on_ready(const pollfd& fd, TimePoint now) {
    std::erase_if(transfers_, [&](Transfer& transfer) {
        return transfer.pipe.get() == fd.fd && write_some(transfer, now);
    });
}

void SourceServer::on_tick(TimePoint now) {
    std::erase_if(transfers_, [&](const Transfer& transfer) {
        return now - transfer.last_activity >= idle_timeout_;
    });
}

std::optional<TimePoint> SourceServer::next_deadline() const {
    std::optional<TimePoint> deadline;
    for (const Transfer& transfer : transfers_) {
        deadline = earliest(deadline, transfer.last_activity + idle_timeout_);
    }
    return deadline;
}

} // namespace pm::wl
