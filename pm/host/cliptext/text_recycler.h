// The buffer of a large text that nobody holds any more, kept for the next large text.
#pragma once

#include "page_prefault.h"

#include "base/background_release.h"
#include "base/shared_text.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace pm::cliptext {

// A fresh buffer of tens of megabytes costs a page fault per page on its first write. The texts
// the agent reads go out shared; when the last holder of a large one lets go (on whatever
// thread), its buffer is kept here and the next read writes into it. The first large text has
// no buffer to come back before the next one (it is still held while that is read), so a spare
// is made for it at once. Its pages are faulted in on another thread, but only while the UI
// waits: faults of the spare beside the UI's own work on a big text (its build of the text on
// every core, an export of it) slowed that work down several times.
class TextRecycler : public std::enable_shared_from_this<TextRecycler> {
public:
    // Buffers smaller than this are not worth keeping; larger than the other, too costly to keep
    // (they are freed on a thread of their own).
    static constexpr std::size_t kSmallestKept = std::size_t{1} << 20;
    static constexpr std::size_t kLargestKept = std::size_t{64} << 20;

    // Shared from the start, so that the texts it shares can find it while it lives.
    static std::shared_ptr<TextRecycler> make();

    // The kept buffer, emptied, when it has room for `bytes`; otherwise an empty string. A small
    // text gets none: the buffer stays for the large texts it was kept for.
    std::string take(std::size_t bytes);
    // `text` shared; its buffer comes back here when the last holder lets go, if this recycler
    // is still there then and the buffer is worth keeping.
    SharedText share(std::string text);
    // The UI thread has nothing to do (idle) or has work again: the spare's pages, if it has any
    // still to fault in, are faulted in only while it is idle. Quick; any thread.
    void set_ui_idle(bool idle);

private:
    TextRecycler() = default;
    void keep(std::string&& buffer);
    // A spare buffer of `capacity` for the next large text, whose first `written` bytes (as many
    // as a text of the same size takes) have their pages faulted in when the UI is next idle.
    void make_spare(std::size_t capacity, std::size_t written);

    // The part of the spare whose pages are to be faulted in.
    struct Unfaulted {
        const char* begin = nullptr;
        std::size_t bytes = 0;
    };

    std::mutex mutex_;
    std::string kept_;
    std::size_t out_ = 0; // large texts shared and not yet back
    std::optional<Unfaulted> unfaulted_;
    // Where the buffers that are not kept go (the UI thread would wait while they are freed).
    BackgroundRelease release_;
    // Last, so that its thread stops before the buffers go.
    PagePrefault prefault_;
};

} // namespace pm::cliptext
