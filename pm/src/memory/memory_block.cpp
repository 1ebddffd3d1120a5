// One reserved block of pages: its mapping, and which pages are committed with what access.
#include "memory/memory_block.h"

#include <sys/mman.h>

#include <utility>

namespace pm {

namespace {

int protection_of(ULONG access) {
    // A guard page overrides the other access bits: it is mapped with no access at all, so
    // touching it faults.
    if (access & PAG_GUARD)
        return PROT_NONE;
    int prot = PROT_NONE;
    // Write access brings read access with it, as execute does below; PAG_WRITE alone gives
    // PROT_READ | PROT_WRITE.
    if (access & (PAG_READ | PAG_WRITE))
        prot |= PROT_READ;
    if (access & PAG_WRITE)
        prot |= PROT_WRITE;
    if (access & PAG_EXECUTE)
        prot |= PROT_EXEC | PROT_READ;
    return prot;
}

} // namespace

PageMapping::PageMapping(std::size_t bytes) {
    // MAP_NORESERVE: a reservation takes address space only; the host's memory is charged
    // page by page as pages are committed and touched.
    void* p = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p != MAP_FAILED) {
        data_ = static_cast<std::byte*>(p);
        bytes_ = bytes;
    }
}

PageMapping::~PageMapping() {
    if (data_)
        munmap(data_, bytes_);
}

// The source is left empty, so its destructor unmaps nothing and each range has a single owner.
PageMapping::PageMapping(PageMapping&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

PageMapping& PageMapping::operator=(PageMapping&& other) noexcept {
    if (this != &other) {
        if (data_)
            munmap(data_, bytes_);
        data_ = std::exchange(other.data_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

// pages_ is declared after mapping_, so mapped() can already be asked here. A refused reservation
// leaves a block of zero pages.
MemoryBlock::MemoryBlock(std::size_t pages, ULONG access)
    : mapping_(std::make_shared<const PageMapping>(pages * kPageSize)), access_(access),
      pages_(mapped() ? pages : 0) {}

bool MemoryBlock::contains(const void* address) const {
    const auto* p = static_cast<const std::byte*>(address);
    return mapped() && p >= base() && p < base() + bytes();
}

// Both ends are rounded to pages, so a short range can span two: offset 4000 with size 200 ends at
// byte 4199, giving first 0, last 1 and a count of 2. A size of 0 would make the last byte fall
// before the first.
PageRun MemoryBlock::pages_of(const void* address, std::size_t size) const {
    const std::size_t offset =
        static_cast<std::size_t>(static_cast<const std::byte*>(address) - base());
    const std::size_t first = offset / kPageSize;
    const std::size_t last = (offset + size - 1) / kPageSize;
    return {first, last - first + 1};
}

bool MemoryBlock::all_committed(PageRun run, bool committed) const {
    for (std::size_t i = run.first; i < run.first + run.count; ++i)
        if (pages_[i].committed != committed)
            return false;
    return true;
}

// The host's protection changes first and pages_ follows only on success, so a refused mprotect
// leaves the records untouched.
MemoryError MemoryBlock::apply(PageRun run, ULONG access) {
    if (mprotect(base() + run.first * kPageSize, run.count * kPageSize, protection_of(access)) != 0)
        return MemoryError::NotEnoughMemory;
    for (std::size_t i = run.first; i < run.first + run.count; ++i)
        pages_[i] = {true, access};
    return MemoryError::None;
}

MemoryError MemoryBlock::commit(PageRun run, ULONG access) {
    // One page already committed refuses the whole run; changing the access of committed pages is
    // protect()'s job.
    if (!all_committed(run, false))
        return MemoryError::AccessDenied;
    return apply(run, access);
}

MemoryError MemoryBlock::protect(PageRun run, ULONG access) {
    if (!all_committed(run, true))
        return MemoryError::AccessDenied;
    return apply(run, access);
}

MemoryError MemoryBlock::decommit(PageRun run) {
    if (!all_committed(run, true))
        return MemoryError::AccessDenied;
    std::byte* start = base() + run.first * kPageSize;
    const std::size_t length = run.count * kPageSize;
    // Dropping a private anonymous page gives it back to the host; the next touch after a
    // commit finds a fresh zero page.
    if (madvise(start, length, MADV_DONTNEED) != 0 || mprotect(start, length, PROT_NONE) != 0)
        return MemoryError::NotEnoughMemory;
    for (std::size_t i = run.first; i < run.first + run.count; ++i)
        pages_[i] = {};
    return MemoryError::None;
}

// Counts pages equal to the first in both state and access, stopping at the first difference. With
// pages 0 to 2 committed for reading and page 3 only reserved, a run of 5 from page 0 gives 3.
PageDescription MemoryBlock::describe(PageRun run) const {
    const Page& head = pages_[run.first];
    std::size_t alike = 1;
    while (alike < run.count && run.first + alike < pages_.size() &&
           pages_[run.first + alike] == head)
        ++alike;
    // Reserved pages have no access of their own, so they report the block's allocation access,
    // without PAG_COMMIT.
    ULONG flags = head.committed ? (PAG_COMMIT | head.access) : access_;
    if (run.first == 0)
        flags |= PAG_BASE;
    return {alike, flags};
}

} // namespace pm
