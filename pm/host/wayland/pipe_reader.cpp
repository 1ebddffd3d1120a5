// The reading side of a transfer: the pipe's bytes into the text as they come.
#include "pipe_reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace pm::wl {

namespace {

// Bytes taken from the pipe per read(), and the pipe's own buffer: a large one saves the
// owner's writes and our wake-ups (the kernel gives less where its limit is lower).
constexpr std::size_t kChunk = std::size_t{1} << 20;
// At most this much per turn of the loop, so that a fast owner does not hold up the serving of
// our text or the next change.
constexpr std::size_t kMostPerTurn = std::size_t{16} << 20;

} // namespace

std::optional<Pipe> reading_pipe() {
    int ends[2];
    // O_NONBLOCK belongs to the open pipe, not to a descriptor: set on both ends at once, it
    // would make the owner's plain writes fail as soon as the pipe is full.
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return std::nullopt;
    }
    Pipe pipe{cliptext::UniqueFd(ends[0]), cliptext::UniqueFd(ends[1])};
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
    // Large before the owner writes its first byte.
    ::fcntl(ends[0], F_SETPIPE_SZ, static_cast<int>(kChunk));
    return pipe;
}

PipeReader::PipeReader(Millis idle_timeout, cliptext::TextForm form)
    : idle_timeout_(idle_timeout), text_(form) {}

void PipeReader::start(cliptext::UniqueFd pipe, cliptext::SourceEncoding encoding, TimePoint now) {
    cancel();
    pipe_ = std::move(pipe);
    encoding_ = encoding;
    // A pipe never says how much is coming.
    text_.begin_stream(0);
    chunk_.resize(kChunk);
    deadline_ = now + idle_timeout_;
}

void PipeReader::cancel() {
    pipe_.reset();
    text_.cancel();
}

std::optional<PipeOutcome> PipeReader::on_readable(TimePoint now) {
    if (!reading()) {
        return std::nullopt;
    }
    for (std::size_t taken = 0; taken < kMostPerTurn;) {
        const ssize_t got = ::read(pipe_.get(), chunk_.data(), chunk_.size());
        if (got == 0) {
            return finish(true);
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (errno == EAGAIN) {
                break;
            }
            return finish(false);
        }
        if (!text_.add({chunk_.data(), static_cast<std::size_t>(got)}, encoding_)) {
            return finish(false);
        }
        taken += static_cast<std::size_t>(got);
        deadline_ = now + idle_timeout_;
    }
    return std::nullopt;
}

std::optional<PipeOutcome> PipeReader::on_tick(TimePoint now) {
    if (!reading() || now < deadline_) {
        return std::nullopt;
    }
    return finish(false);
}

std::optional<TimePoint> PipeReader::next_deadline() const {
    if (!reading()) {
        return std::nullopt;
    }
    return deadline_;
}

PipeOutcome PipeReader::finish(bool complete) {
    PipeOutcome outcome{complete, complete ? text_.take() : std::string()};
    cancel();
    return outcome;
}

} // namespace pm::wl
