// Reads another program's clipboard text through the pipe of an offer, with a timeout.
#pragma once

#include "event_loop.h"

#include "cliptext/text_assembly.h"
#include "cliptext/unique_fd.h"

#include <optional>
#include <string>

namespace pm::wl {

struct PipeOutcome {
    bool complete = false; // false: the owner went quiet or sent too much, nothing is known
    std::string text;      // whole, never partial, in the reader's form; empty unless complete
};

struct Pipe {
    cliptext::UniqueFd read_end;  // non-blocking: ours
    cliptext::UniqueFd write_end; // blocking, as the owner that gets it expects
};
// A pipe for an offer's receive request; nullopt when the system has none to give.
std::optional<Pipe> reading_pipe();

class PipeReader {
public:
    // idle_timeout: how long the owner may leave the pipe without a byte or its end.
    PipeReader(Millis idle_timeout, cliptext::TextForm form);

    // Starts reading from the pipe's (non-blocking) read end; a read in progress is abandoned.
    void start(cliptext::UniqueFd pipe, cliptext::SourceEncoding encoding, TimePoint now);
    void cancel();
    bool reading() const { return pipe_.valid(); }
    int fd() const { return pipe_.get(); }

    // Each returns the outcome when the pipe (or the time) ends the read.
    std::optional<PipeOutcome> on_readable(TimePoint now);
    std::optional<PipeOutcome> on_tick(TimePoint now);
    std::optional<TimePoint> next_deadline() const;
    SharedText share(std::string text) { return text_.share(std::move(text)); }
    const std::shared_ptr<cliptext::TextRecycler>& recycler() const { return text_.recycler(); }

private:
    PipeOutcome finish(bool complete);

    Millis idle_timeout_;
    cliptext::TextAssembly text_;
    cliptext::UniqueFd pipe_;
    cliptext::SourceEncoding encoding_ = cliptext::SourceEncoding::Utf8;
    std::string chunk_; // what one read() brings
    TimePoint deadline_{};
};

} // namespace pm::wl
