// The memory behind the Dos calls: private and shared blocks, their accesses, the live count.
#include "memory/memory_manager.h"

#include "text/ascii.h"

#include <algorithm>

namespace pm {

namespace {

// At least one of these must be given wherever an access is required; PAG_GUARD only modifies them
// and does not count as one.
constexpr ULONG kAccess = PAG_READ | PAG_WRITE | PAG_EXECUTE;
constexpr ULONG kAccessAndGuard = kAccess | PAG_GUARD;
constexpr ULONG kPrivateFlags = kAccessAndGuard | PAG_COMMIT | OBJ_TILE;
constexpr ULONG kSharedFlags = kPrivateFlags | OBJ_GIVEABLE | OBJ_GETTABLE;
constexpr std::string_view kSharedPrefix = "\\SHAREMEM\\";

// Access flags as a give, a get or an access change takes them: some access, nothing else.
MemoryError check_access(ULONG flags) {
    if (flags & ~kAccessAndGuard)
        return MemoryError::InvalidFlag;
    if ((flags & kAccess) == 0)
        return MemoryError::InvalidParameter;
    return MemoryError::None;
}

// Shared-memory names are file-system-like and compared without case.
MemoryError check_name(std::string_view folded) {
    // The prefix is in capitals, so the name must be folded before it gets here. The size test
    // refuses the bare prefix with nothing after it.
    if (folded.size() <= kSharedPrefix.size() || !folded.starts_with(kSharedPrefix))
        return MemoryError::InvalidName;
    return MemoryError::None;
}

} // namespace

MemoryManager::MemoryManager(std::size_t arena_bytes) : arena_bytes_(arena_bytes) {}

Allocation MemoryManager::allocate(std::size_t size, ULONG flags) {
    if (flags & ~kPrivateFlags)
        return {nullptr, MemoryError::InvalidFlag};
    return reserve(Kind::Private, {}, size, flags);
}

Allocation MemoryManager::allocate_shared(std::string_view name, std::size_t size, ULONG flags) {
    if (flags & ~kSharedFlags)
        return {nullptr, MemoryError::InvalidFlag};
    std::string folded = uppered_ascii(name);
    // An empty name means an unnamed block: it skips both the prefix check and the search for
    // duplicates, so any number of them can exist.
    if (!folded.empty()) {
        if (const MemoryError e = check_name(folded); e != MemoryError::None)
            return {nullptr, e};
        for (const auto& [base, record] : blocks_)
            if (record.name == folded)
                return {nullptr, MemoryError::AlreadyExists};
    }
    return reserve(Kind::Shared, std::move(folded), size, flags);
}

// The common end of both allocations; each caller has already refused the flags its kind does not
// take. A record is added only once every step has succeeded.
Allocation MemoryManager::reserve(Kind kind, std::string name, std::size_t size, ULONG flags) {
    if (size == 0 || (flags & kAccess) == 0)
        return {nullptr, MemoryError::InvalidParameter};
    // Sizes are rounded up to whole pages, and the arena is charged for the rounded size: 5000
    // bytes take 2 pages, 8192 bytes.
    const std::size_t pages = (size + MemoryBlock::kPageSize - 1) / MemoryBlock::kPageSize;
    const std::size_t bytes = pages * MemoryBlock::kPageSize;
    if (bytes > arena_bytes_ - reserved_bytes_)
        return {nullptr, MemoryError::NotEnoughMemory};

    const ULONG access = flags & kAccessAndGuard;
    MemoryBlock block(pages, access);
    if (!block.mapped())
        return {nullptr, MemoryError::NotEnoughMemory};
    // If the commit fails, the local block goes out of scope and unmaps its pages; neither blocks_
    // nor reserved_bytes_ has changed yet.
    if (flags & PAG_COMMIT)
        if (const MemoryError e = block.commit({0, pages}, access); e != MemoryError::None)
            return {nullptr, e};

    // The base is taken before the block is moved into its record, since it is both the map's key
    // and the result.
    std::byte* base = block.base();
    const ULONG object_flags = flags & (OBJ_GIVEABLE | OBJ_GETTABLE);
    blocks_.emplace(base, Record{std::move(block), kind, object_flags, 1, std::move(name)});
    reserved_bytes_ += bytes;
    return {base};
}

// Every successful call adds an access that needs its own free(). The flags are checked but change
// nothing on the pages, which keep the access they have.
Allocation MemoryManager::get_named(std::string_view name, ULONG flags) {
    const std::string folded = uppered_ascii(name);
    if (const MemoryError e = check_name(folded); e != MemoryError::None)
        return {nullptr, e};
    if (const MemoryError e = check_access(flags); e != MemoryError::None)
        return {nullptr, e};
    for (auto& [base, record] : blocks_)
        if (record.name == folded) {
            ++record.accesses;
            return {record.block.base()};
        }
    return {nullptr, MemoryError::NameNotFound};
}

MemoryError MemoryManager::give(const void* base, ULONG flags) {
    return add_access(base, OBJ_GIVEABLE, flags);
}

MemoryError MemoryManager::get(const void* base, ULONG flags) {
    return add_access(base, OBJ_GETTABLE, flags);
}

// The tests run from address to flags to state, so an unknown base gives InvalidAddress even with
// bad flags. Success only raises the count; the flags are not applied to the pages.
MemoryError MemoryManager::add_access(const void* base, ULONG object_flag, ULONG flags) {
    Record* record = record_at_base(base);
    if (!record)
        return MemoryError::InvalidAddress;
    if (const MemoryError e = check_access(flags); e != MemoryError::None)
        return e;
    if (record->kind != Kind::Shared || (record->object_flags & object_flag) == 0)
        return MemoryError::AccessDenied;
    ++record->accesses;
    return MemoryError::None;
}

// Takes the exact base, not an address inside the block. Earlier calls only lower the count; the
// last one removes the record, after which the base is unknown here.
MemoryError MemoryManager::free(const void* base) {
    Record* record = record_at_base(base);
    if (!record)
        return MemoryError::InvalidAddress;
    if (--record->accesses == 0) {
        // The arena gets its bytes back now, even if someone holding share_pages() keeps the
        // mapping alive for longer.
        reserved_bytes_ -= record->block.bytes();
        if (record->block.bytes() >= kReleasedElsewhere)
            release_.release(record->block.share_pages());
        blocks_.erase(record->block.base());
    }
    return MemoryError::None;
}

// The result counts as one access, given back by free() when its last copy goes. The deleter holds
// a plain pointer to this manager, which must therefore outlive every copy, and it changes blocks_
// without taking a lock.
std::shared_ptr<const std::byte> MemoryManager::keep(const void* base) {
    Record* record = record_at_base(base);
    if (!record || record->kind != Kind::Shared)
        return nullptr;
    ++record->accesses;
    return std::shared_ptr<const std::byte>(record->block.base(),
                                            [this](const std::byte* kept) { free(kept); });
}

// Unlike keep(), this adds no access: the block can be freed meanwhile, and only the mapping stays
// until the holder lets go.
std::shared_ptr<const void> MemoryManager::pages(const void* base) {
    const Record* record = record_at_base(base);
    return record && record->kind == Kind::Shared ? record->block.share_pages() : nullptr;
}

MemoryError MemoryManager::set(const void* address, std::size_t size, ULONG flags) {
    if (size == 0)
        return MemoryError::InvalidParameter;
    const ULONG commit_bits = flags & (PAG_COMMIT | PAG_DECOMMIT);
    if (flags & ~(kAccessAndGuard | PAG_COMMIT | PAG_DECOMMIT | PAG_DEFAULT) ||
        commit_bits == (PAG_COMMIT | PAG_DECOMMIT))
        return MemoryError::InvalidFlag;

    Record* found = record_containing(blocks_, address);
    if (!found)
        return MemoryError::InvalidAddress;
    MemoryBlock& block = found->block;
    const auto offset =
        static_cast<std::size_t>(static_cast<const std::byte*>(address) - block.base());
    // Comparing with what is left after the offset avoids an addition that could wrap. In a block
    // of 8192 bytes, offset 4096 leaves 4096, so a size of 5000 is refused.
    if (size > block.bytes() - offset)
        return MemoryError::InvalidAddress;
    const PageRun run = block.pages_of(address, size);

    // Decommitting takes no other flag: adding an access or PAG_DEFAULT to it is InvalidFlag.
    if (commit_bits == PAG_DECOMMIT)
        return flags == PAG_DECOMMIT ? block.decommit(run) : MemoryError::InvalidFlag;
    // PAG_DEFAULT commits with the access the block was allocated with, so naming an access as
    // well is contradictory. Without PAG_COMMIT it is refused below.
    if (commit_bits == PAG_COMMIT && (flags & PAG_DEFAULT)) {
        if (flags & kAccessAndGuard)
            return MemoryError::InvalidFlag;
        return block.commit(run, block.allocation_access());
    }
    if (flags & PAG_DEFAULT)
        return MemoryError::InvalidFlag;
    if (const MemoryError e = check_access(flags & kAccessAndGuard); e != MemoryError::None)
        return e;
    const ULONG access = flags & kAccessAndGuard;
    // With no commit bit this is a change of access, which needs every page in the run to be
    // committed already.
    return commit_bits == PAG_COMMIT ? block.commit(run, access) : block.protect(run, access);
}

MemoryDescription MemoryManager::query(const void* address, std::size_t size) const {
    if (size == 0)
        return {0, 0, MemoryError::InvalidParameter};
    const Record* record = record_containing(blocks_, address);
    if (!record)
        return {0, 0, MemoryError::InvalidAddress};
    const MemoryBlock& block = record->block;
    const auto offset =
        static_cast<std::size_t>(static_cast<const std::byte*>(address) - block.base());
    // Unlike set(), a size that runs past the block is cut to its end. At offset 4096 of an
    // 8192-byte block, a size of 10000 becomes 4096, one page.
    const std::size_t in_block = std::min(size, block.bytes() - offset);
    const PageDescription d = block.describe(block.pages_of(address, in_block));
    ULONG flags = d.flags;
    if (record->kind == Kind::Shared)
        flags |= PAG_SHARED;
    // The byte count covers whole pages from the start of the page holding the address, so it can
    // exceed the size asked for.
    return {d.pages * MemoryBlock::kPageSize, flags};
}

MemoryManager::Record* MemoryManager::record_at_base(const void* base) {
    const auto it = blocks_.find(static_cast<const std::byte*>(base));
    return it == blocks_.end() ? nullptr : &it->second;
}

// A template so that set() gets a changeable record and the const query() a const one from the
// same search.
template <class Blocks>
auto MemoryManager::record_containing(Blocks& blocks, const void* address)
    -> decltype(&blocks.begin()->second) {
    const auto* p = static_cast<const std::byte*>(address);
    // Finds the first base above the address, then steps back to the highest base not above it.
    // With bases 0x10000 and 0x30000, address 0x11000 finds 0x30000 and steps back to 0x10000.
    // contains() then rules out an address in the gap after that block.
    auto it = blocks.upper_bound(p);
    if (it == blocks.begin())
        return nullptr;
    --it;
    return it->second.block.contains(p) ? &it->second : nullptr;
}

} // namespace pm
