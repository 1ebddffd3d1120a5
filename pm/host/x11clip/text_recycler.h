// The buffer of a large text that nobody holds any more, kept for the next large text.
#pragma once

#include "base/shared_text.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

namespace pm::x11 {

// A fresh buffer of tens of megabytes costs a page fault per page on its first write, and when
// the system is short of free huge pages each of those waits milliseconds for memory to be
// reclaimed. The texts the agent reads go out shared; when the last holder of a large one lets
// go (on whatever thread), its buffer is kept here and the next read writes into it.
class TextRecycler : public std::enable_shared_from_this<TextRecycler> {
public:
    // Buffers smaller than this are not worth keeping; larger than the other, too costly to keep.
    static constexpr std::size_t kSmallestKept = std::size_t{1} << 20;
    static constexpr std::size_t kLargestKept = std::size_t{64} << 20;

    // Shared from the start, so that the texts it shares can find it while it lives.
    static std::shared_ptr<TextRecycler> make();

    // The kept buffer, emptied, when it has room for `bytes`; otherwise an empty string.
    std::string take(std::size_t bytes);
    // `text` shared; its buffer comes back here when the last holder lets go, if this recycler
    // is still there then and the buffer is worth keeping.
    SharedText share(std::string text);

private:
    TextRecycler() = default;
    void keep(std::string&& buffer);

    std::mutex mutex_;
    std::string kept_;
};

} // namespace pm::x11
