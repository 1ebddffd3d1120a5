// The memory behind the Dos calls: private and shared blocks, their accesses, the live count.
#pragma once

#include "core/service.h"
#include "base/background_release.h"
#include "memory/memory_block.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace pm {

struct Allocation {
    void* base = nullptr;
    MemoryError error = MemoryError::None;

    bool ok() const { return error == MemoryError::None; }
};

struct MemoryDescription {
    std::size_t bytes = 0;
    ULONG flags = 0;
    MemoryError error = MemoryError::None;
};

// Owns every block a program allocates. A private block has one owner; a shared block counts
// its accesses (the allocation, each give and each get) and keeps its pages until the last
// access is freed. Whatever is left when the manager goes is unmapped with it.
//
// Like the rest of pm it runs on pm's one thread and takes no locks.
class MemoryManager : public Service {
public:
    // OS/2's private arena for a program was a few hundred megabytes to 3 GB; the budget keeps
    // a runaway reservation a clean ERROR_NOT_ENOUGH_MEMORY long before the host's address
    // space runs out.
    static constexpr std::size_t kDefaultArenaBytes = std::size_t{3} << 30;

    explicit MemoryManager(std::size_t arena_bytes = kDefaultArenaBytes);
    // Blocks are reached by address, so the manager itself stays where it is.
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    Allocation allocate(std::size_t size, ULONG flags);
    // An empty name makes an unnamed block.
    Allocation allocate_shared(std::string_view name, std::size_t size, ULONG flags);
    Allocation get_named(std::string_view name, ULONG flags);
    MemoryError give(const void* base, ULONG flags);
    MemoryError get(const void* base, ULONG flags);
    MemoryError free(const void* base);
    // One more access to the shared block at `base`, for whoever holds the result: the last copy
    // of it to go frees that access, as DosFreeMem would. Null when no shared block starts there.
    // The holder must go before the manager does.
    std::shared_ptr<const std::byte> keep(const void* base);
    // The pages of the shared block at `base`, readable on any thread for as long as the result
    // is held, even after the block's last access has gone (its address range stays taken until
    // then); null when no shared block starts there. Unlike the accesses, it may be let go on any
    // thread.
    std::shared_ptr<const void> pages(const void* base);

    MemoryError set(const void* address, std::size_t size, ULONG flags);
    MemoryDescription query(const void* address, std::size_t size) const;

    // Blocks with at least one access left: zero again once a program has freed all it took.
    std::size_t live_blocks() const { return blocks_.size(); }
    std::size_t reserved_bytes() const { return reserved_bytes_; }

private:
    enum class Kind { Private, Shared };

    struct Record {
        MemoryBlock block;
        Kind kind;
        ULONG object_flags; // OBJ_GIVEABLE, OBJ_GETTABLE
        ULONG accesses;
        std::string name; // folded to upper case; empty for an unnamed block
    };

    Allocation reserve(Kind kind, std::string name, std::size_t size, ULONG flags);
    Record* record_at_base(const void* base);
    // Shared by the const and non-const callers.
    template <class Blocks>
    static auto record_containing(Blocks& blocks, const void* address)
        -> decltype(&blocks.begin()->second);
    MemoryError add_access(const void* base, ULONG object_flag, ULONG flags);

    // Blocks at least this large are unmapped on the release thread when their last access goes.
    static constexpr std::size_t kReleasedElsewhere = std::size_t{4} << 20;

    std::size_t arena_bytes_;
    std::size_t reserved_bytes_ = 0;
    std::map<const std::byte*, Record> blocks_; // by base address
    BackgroundRelease release_;
};

} // namespace pm
