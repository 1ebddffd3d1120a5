// One reserved block of pages: its mapping, and which pages are committed with what access.
#pragma once

#include "pm/pmdos.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace pm {

enum class MemoryError {
    None,
    InvalidParameter, // a size of 0, no access given, a missing out-parameter
    InvalidFlag,      // unknown or contradictory flags
    InvalidAddress,   // no block there, or a range that leaves its block
    AccessDenied,     // the pages or the block are not in the state the call needs
    NotEnoughMemory,  // the address space or the arena is exhausted
    InvalidName,      // a shared-memory name without the \SHAREMEM\ prefix
    AlreadyExists,    // a shared-memory name that is taken
    NameNotFound,     // no shared block has the name
};

// Pages first .. first + count - 1 of a block.
struct PageRun {
    std::size_t first = 0;
    std::size_t count = 0;
};

// An anonymous private mapping, reserved with no access. Owns the address range, so it moves
// but is never copied.
class PageMapping {
public:
    // An empty mapping when the host refuses the reservation.
    explicit PageMapping(std::size_t bytes);
    ~PageMapping();
    PageMapping(PageMapping&& other) noexcept;
    PageMapping& operator=(PageMapping&& other) noexcept;
    PageMapping(const PageMapping&) = delete;
    PageMapping& operator=(const PageMapping&) = delete;

    std::byte* data() const { return data_; }
    std::size_t bytes() const { return bytes_; }
    bool empty() const { return data_ == nullptr; }

private:
    std::byte* data_ = nullptr;
    std::size_t bytes_ = 0;
};

// What DosQueryMem reports for the pages alike from one page.
struct PageDescription {
    std::size_t pages = 0;
    ULONG flags = 0;
};

// A block of whole 4096-byte pages, each reserved or committed with its own access. Every call
// checks the whole run before it changes anything, so a refused call leaves the block as it was.
class MemoryBlock {
public:
    static constexpr std::size_t kPageSize = 4096;

    // `access` is what the block was allocated with (PAG_READ / PAG_WRITE / PAG_EXECUTE /
    // PAG_GUARD). Check mapped() before use: the host may refuse the reservation.
    MemoryBlock(std::size_t pages, ULONG access);

    bool mapped() const { return mapping_ && !mapping_->empty(); }
    std::byte* base() const { return mapping_ ? mapping_->data() : nullptr; }
    std::size_t page_count() const { return pages_.size(); }
    std::size_t bytes() const { return mapping_ ? mapping_->bytes() : 0; }
    // The pages, mapped for as long as anyone holds the result, on any thread: whoever lets go
    // last unmaps them, after the block itself may have gone.
    std::shared_ptr<const void> share_pages() const { return mapping_; }
    ULONG allocation_access() const { return access_; }
    bool contains(const void* address) const;
    // The pages that hold bytes [address, address + size); size > 0 and the range lies in the
    // block.
    PageRun pages_of(const void* address, std::size_t size) const;

    MemoryError commit(PageRun run, ULONG access);
    // The pages read as zero when committed again.
    MemoryError decommit(PageRun run);
    MemoryError protect(PageRun run, ULONG access);
    // At most run.count pages alike from run.first.
    PageDescription describe(PageRun run) const;

private:
    struct Page {
        bool committed = false;
        ULONG access = 0; // of a committed page
        friend bool operator==(const Page&, const Page&) = default;
    };

    bool all_committed(PageRun run, bool committed) const;
    MemoryError apply(PageRun run, ULONG access);

    std::shared_ptr<const PageMapping> mapping_;
    ULONG access_;
    std::vector<Page> pages_;
};

} // namespace pm
