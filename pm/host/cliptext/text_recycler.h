// The buffer of a large text that nobody holds any more, kept for the next large text.
#pragma once

#include "page_prefault.h"

#include "base/shared_text.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

namespace pm::cliptext {

// A fresh buffer of tens of megabytes costs a page fault per page on its first write. The texts
// the agent reads go out shared; when the last holder of a large one lets go (on whatever
// thread), its buffer is kept here and the next read writes into it. The first large text has
// no buffer to come back before the next one (it is still held while that is read), so a spare
// is made for it at once, its pages faulted in on another thread while nobody waits for a text.
class TextRecycler : public std::enable_shared_from_this<TextRecycler> {
public:
    // Buffers smaller than this are not worth keeping; larger than the other, too costly to keep.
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

private:
    TextRecycler() = default;
    void keep(std::string&& buffer);
    // A spare buffer of `capacity` for the next large text, with as many pages faulted in as
    // `written` bytes take (a text of the same size).
    void make_spare(std::size_t capacity, std::size_t written);

    std::mutex mutex_;
    std::string kept_;
    std::size_t out_ = 0; // large texts shared and not yet back
    // Last, so that its thread stops before the buffers go.
    PagePrefault prefault_;
};

} // namespace pm::cliptext
