// Our text into the readers' pipes, as much at a time as each pipe takes.
#include "source_server.h"

#include "cliptext/text_encoding.h"

#include "base/utf8_scan.h"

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

void SourceServer::own(SharedText utf8) {
    text_ = std::move(utf8);
    latin1_.reset();
}

void SourceServer::on_send(std::string_view mime_type, cliptext::UniqueFd pipe, TimePoint now) {
    if (!text_ || std::find(kTextTypes.begin(), kTextTypes.end(), mime_type) == kTextTypes.end()) {
        return;
    }
    SharedText bytes = text_;
    if (mime_type == kLatin1Type) {
        if (!latin1_) {
            // Plain ASCII reads the same in both encodings.
            latin1_ = utf8::is_ascii(*text_)
                          ? text_
                          : std::make_shared<const std::string>(cliptext::utf8_to_latin1(*text_));
        }
        bytes = latin1_;
    }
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
