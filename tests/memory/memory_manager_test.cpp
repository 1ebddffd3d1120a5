// Private blocks: pages reserved and committed for real, zero fill, decommit, faults on
// uncommitted pages, the live count and every bad argument.
#include "memory/memory_manager.h"

#include "page_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

namespace pm {
namespace {

using test::PageAccess;
using test::probe;

constexpr std::size_t kPage = MemoryBlock::kPageSize;

// Reports a refused allocation through EXPECT, which does not stop the test, so the caller then
// gets the base as it came, and a refusal's base is null.
std::byte* allocated(MemoryManager& memory, std::size_t size, ULONG flags) {
    const Allocation a = memory.allocate(size, flags);
    EXPECT_TRUE(a.ok()) << "error " << static_cast<int>(a.error);
    return static_cast<std::byte*>(a.base);
}

// Reads each of the n bytes with the processor, so the whole range must be committed and readable
// first; an empty range counts as zero.
bool all_zero(const std::byte* p, std::size_t n) {
    return std::all_of(p, p + n, [](std::byte b) { return b == std::byte{0}; });
}

TEST(MemoryManager, AReservationTakesWholePages) {
    struct Case {
        std::size_t size;
        std::size_t pages;
    };
    // Sizes on both sides of a page boundary, taking a page as 4096 bytes: 4097 needs a second
    // page, 36863 is one byte short of nine pages, and 65280 is 15.94 pages, rounded up to 16.
    const Case cases[] = {{1, 1}, {4095, 1}, {4096, 1}, {4097, 2}, {36863, 9}, {65280, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        MemoryManager memory;
        std::byte* block = allocated(memory, c.size, PAG_READ | PAG_WRITE);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kPage, 0u);
        EXPECT_EQ(memory.reserved_bytes(), c.pages * kPage);
        // The complement is taken before the shift, so this asks about half the address range. The
        // answer must be cut off at the block's end instead of running on or overflowing.
        const MemoryDescription d = memory.query(block, ~std::size_t{0} >> 1);
        EXPECT_EQ(d.error, MemoryError::None);
        EXPECT_EQ(d.bytes, c.pages * kPage) << "every page is alike: reserved, not committed";
        EXPECT_EQ(d.flags, PAG_READ | PAG_WRITE | PAG_BASE);
        // The first byte after the rounded-up block already belongs to no block.
        EXPECT_EQ(memory.query(block + c.pages * kPage, 1).error, MemoryError::InvalidAddress);
    }
}

// The selection copy's pattern: reserve half as much again, commit what the text needs.
TEST(MemoryManager, CommittedPagesAreUsableAndZeroAndTheRestFaults) {
    MemoryManager memory;
    // 10000 * 3 / 2 reserves 15000 bytes, which is four pages; committing 10001 bytes below takes
    // three of them and leaves the fourth reserved.
    const std::size_t text = 10000;
    std::byte* block = allocated(memory, text * 3 / 2, PAG_READ | PAG_WRITE);
    for (std::size_t page = 0; page < 4; ++page)
        EXPECT_EQ(probe(block + page * kPage), PageAccess::None) << "reserved page " << page;

    // Stops the test on failure, because the reads and the memset that follow would fault on
    // uncommitted pages. Byte 10001 lies in the third page (8192 to 12287), so that page is
    // committed to its end.
    ASSERT_EQ(memory.set(block, text + 1, PAG_COMMIT | PAG_READ | PAG_WRITE), MemoryError::None);
    // Looks past the 10001 bytes asked for, as the rest of the third page has to be zero too. It
    // must come before the memset.
    EXPECT_TRUE(all_zero(block, 3 * kPage));
    std::memset(block, 'x', text + 1);
    EXPECT_EQ(probe(block + 3 * kPage - 1), PageAccess::ReadWrite) << "the whole last page commits";
    EXPECT_EQ(probe(block + 3 * kPage), PageAccess::None);
    EXPECT_TRUE(test::read_faults(block + 3 * kPage)) << "a real touch of a reserved page";
    EXPECT_FALSE(test::read_faults(block));

    // The address is 100 bytes into the first page, yet the run is counted from that page's start:
    // three full pages, not three less 100 bytes. PAG_BASE is reported for the same reason. The
    // run ends where the page state changes, though the query asks for sixteen pages.
    const MemoryDescription committed = memory.query(block + 100, 16 * kPage);
    EXPECT_EQ(committed.bytes, 3 * kPage);
    EXPECT_EQ(committed.flags, PAG_COMMIT | PAG_READ | PAG_WRITE | PAG_BASE);
    // One page is left before the block ends, and PAG_BASE is absent because this run does not
    // begin at the block's first page.
    const MemoryDescription reserved = memory.query(block + 3 * kPage, 16 * kPage);
    EXPECT_EQ(reserved.bytes, kPage);
    EXPECT_EQ(reserved.flags, PAG_READ | PAG_WRITE);
}

TEST(MemoryManager, ADecommittedPageFaultsAndReadsZeroWhenCommittedAgain) {
    MemoryManager memory;
    std::byte* block = allocated(memory, 3 * kPage, PAG_COMMIT | PAG_READ | PAG_WRITE);
    // A value other than zero in all three pages shows later which page lost its contents and
    // which kept them.
    std::memset(block, 0x5A, 3 * kPage);

    ASSERT_EQ(memory.set(block + kPage, kPage, PAG_DECOMMIT), MemoryError::None);
    EXPECT_EQ(probe(block + kPage), PageAccess::None);
    EXPECT_EQ(probe(block), PageAccess::ReadWrite);
    EXPECT_EQ(probe(block + 2 * kPage), PageAccess::ReadWrite);
    EXPECT_EQ(memory.query(block, 3 * kPage).bytes, kPage) << "the run ends at the hole";

    // A size of 1 commits the whole middle page again. PAG_DEFAULT stands in place of explicit
    // access flags, and has to give at least read access for the check below.
    ASSERT_EQ(memory.set(block + kPage, 1, PAG_COMMIT | PAG_DEFAULT), MemoryError::None);
    EXPECT_TRUE(all_zero(block + kPage, kPage));
    // These are the two bytes that touch the middle page on either side, the last of page 0 and
    // the first of page 2, where a range one byte too wide would show.
    EXPECT_EQ(static_cast<int>(block[kPage - 1]), 0x5A) << "neighbours keep their bytes";
    EXPECT_EQ(static_cast<int>(block[2 * kPage]), 0x5A);
}

TEST(MemoryManager, AccessChangesReachTheProcessor) {
    struct Case {
        const char* name;
        ULONG access;
        PageAccess expected;
        ULONG reported;
    };
    // The third column is what the processor allows and the last what query reports, and they can
    // differ: PAG_WRITE alone makes the page readable as well, but is reported as PAG_WRITE
    // without PAG_READ. A guard page lets nothing through while still counting as committed.
    const Case cases[] = {
        {"read", PAG_READ, PageAccess::Read, PAG_READ},
        {"write implies read", PAG_WRITE, PageAccess::ReadWrite, PAG_WRITE},
        {"read write", PAG_READ | PAG_WRITE, PageAccess::ReadWrite, PAG_READ | PAG_WRITE},
        {"guard", PAG_READ | PAG_GUARD, PageAccess::None, PAG_READ | PAG_GUARD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryManager memory;
        std::byte* block = allocated(memory, kPage, PAG_COMMIT | PAG_READ | PAG_WRITE);
        // Without PAG_COMMIT, set changes the access of pages that are already committed, so the
        // block is committed when it is allocated.
        ASSERT_EQ(memory.set(block, kPage, c.access), MemoryError::None);
        EXPECT_EQ(probe(block), c.expected);
        EXPECT_EQ(memory.query(block, kPage).flags, PAG_COMMIT | PAG_BASE | c.reported);
    }
}

TEST(MemoryManager, TheLiveCountFollowsAllocationsAndFrees) {
    MemoryManager memory;
    std::byte* a = allocated(memory, 100, PAG_COMMIT | PAG_READ | PAG_WRITE);
    std::byte* b = allocated(memory, 65280, PAG_COMMIT | PAG_READ | PAG_WRITE);
    std::byte* c = allocated(memory, 1, PAG_READ);
    EXPECT_EQ(memory.live_blocks(), 3u);
    // The middle block goes first, so the count must not depend on freeing in the order of
    // allocation or its reverse.
    EXPECT_EQ(memory.free(b), MemoryError::None);
    EXPECT_EQ(memory.live_blocks(), 2u);
    EXPECT_EQ(probe(b), PageAccess::None) << "a freed block's pages are gone";
    EXPECT_EQ(memory.free(a), MemoryError::None);
    EXPECT_EQ(memory.free(c), MemoryError::None);
    EXPECT_EQ(memory.live_blocks(), 0u);
    EXPECT_EQ(memory.reserved_bytes(), 0u);
}

TEST(MemoryManager, BlocksLeftAtTheEndAreUnmappedWithTheManager) {
    std::byte* left = nullptr;
    {
        MemoryManager memory;
        left = allocated(memory, kPage, PAG_COMMIT | PAG_READ | PAG_WRITE);
        EXPECT_EQ(probe(left), PageAccess::ReadWrite);
    }
    // The pointer dangles here, which probe allows: it hands the address to the kernel and does
    // not dereference it.
    EXPECT_EQ(probe(left), PageAccess::None);
}

// The desktop is served from a shared block's pages on another thread, which may hold them
// after the program's last access has gone.
TEST(MemoryManager, SharedPagesOutliveTheLastAccessUntilTheirHolderLetsGo) {
    MemoryManager memory;
    const Allocation shared =
        memory.allocate_shared("", 3 * kPage, PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE);
    ASSERT_TRUE(shared.ok());
    auto* bytes = static_cast<std::byte*>(shared.base);
    // A mark in the last of the three pages, read again after the free, shows that the holder
    // keeps the pages and their contents beyond the first one.
    bytes[2 * kPage] = std::byte{0x5A};
    std::shared_ptr<const void> pages = memory.pages(bytes);
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(memory.pages(bytes + kPage), nullptr) << "only a block's base names it";
    EXPECT_EQ(memory.pages(allocated(memory, kPage, PAG_COMMIT | PAG_READ)), nullptr)
        << "a private block is nobody else's";

    EXPECT_EQ(memory.free(bytes), MemoryError::None);
    // After the free the base no longer names a block, so no new holder can be had, although the
    // pages are still mapped for the existing one.
    EXPECT_EQ(memory.pages(bytes), nullptr);
    EXPECT_EQ(probe(bytes), PageAccess::ReadWrite);
    EXPECT_EQ(bytes[2 * kPage], std::byte{0x5A});
    // Dropping the last holder unmaps these three pages before reset returns, so no waiting is
    // needed, unlike for the large block in the next test.
    pages.reset();
    EXPECT_EQ(probe(bytes), PageAccess::None);
}

// A large block's pages are given back on another thread; they still go.
TEST(MemoryManager, ALargeBlockIsUnmappedSoonAfterItsLastFree) {
    MemoryManager memory;
    const std::size_t size = 8u << 20;
    std::byte* large = allocated(memory, size, PAG_COMMIT | PAG_READ | PAG_WRITE);
    // Writes to all 8 MiB, so that the pages have really been touched before they are given back.
    std::memset(large, 1, size);
    EXPECT_EQ(memory.free(large), MemoryError::None);
    // The block leaves the count as soon as free returns, even if its pages are still mapped.
    EXPECT_EQ(memory.live_blocks(), 0u);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls because the unmapping may finish after free returns. The deadline keeps a failure from
    // hanging the test, and the check after the loop decides the result.
    while (probe(large) != PageAccess::None && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(probe(large), PageAccess::None);
}

TEST(MemoryManager, BadAllocationsAreRefused) {
    struct Case {
        const char* name;
        std::size_t size;
        ULONG flags;
        MemoryError error;
    };
    // A missing access flag is an invalid parameter, even with no flags at all, while a flag that
    // does not belong here is an invalid flag. The last size is 4 GiB, more than the default arena
    // holds, and needs a 64-bit size_t.
    const Case cases[] = {
        {"size 0", 0, PAG_COMMIT | PAG_READ, MemoryError::InvalidParameter},
        {"no access", 100, PAG_COMMIT, MemoryError::InvalidParameter},
        {"no flags", 100, 0, MemoryError::InvalidParameter},
        {"unknown flag", 100, PAG_READ | 0x80000000, MemoryError::InvalidFlag},
        {"giveable is for shared blocks", 100, PAG_READ | OBJ_GIVEABLE, MemoryError::InvalidFlag},
        {"decommit at allocation", 100, PAG_READ | PAG_DECOMMIT, MemoryError::InvalidFlag},
        {"beyond the arena", std::size_t{4} << 30, PAG_READ, MemoryError::NotEnoughMemory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryManager memory;
        const Allocation a = memory.allocate(c.size, c.flags);
        EXPECT_EQ(a.error, c.error);
        EXPECT_EQ(a.base, nullptr);
        EXPECT_EQ(memory.live_blocks(), 0u);
    }
}

TEST(MemoryManager, TheArenaRefusesWhatDoesNotFitAndTakesItBackOnFree) {
    // An arena of four pages: three are taken, two more are refused, one still fits. Freeing the
    // three makes room for two again. Pages count against the arena when reserved, as none is
    // committed here.
    MemoryManager memory(4 * kPage);
    std::byte* three = allocated(memory, 3 * kPage, PAG_READ);
    EXPECT_EQ(memory.allocate(2 * kPage, PAG_READ).error, MemoryError::NotEnoughMemory);
    EXPECT_NE(allocated(memory, kPage, PAG_READ), nullptr);
    ASSERT_EQ(memory.free(three), MemoryError::None);
    EXPECT_NE(allocated(memory, 2 * kPage, PAG_READ), nullptr);
}

TEST(MemoryManager, FreeTakesOnlyABlocksBaseAndOnlyOnce) {
    MemoryManager memory;
    std::byte* block = allocated(memory, 2 * kPage, PAG_COMMIT | PAG_READ | PAG_WRITE);
    int on_stack = 0;
    // An address inside the block, one on a page boundary within it, one outside the manager's
    // memory, and null: being page-aligned is not enough to be a base.
    const void* not_bases[] = {block + 1, block + kPage, &on_stack, nullptr};
    for (const void* address : not_bases)
        EXPECT_EQ(memory.free(address), MemoryError::InvalidAddress) << address;
    EXPECT_EQ(memory.set(&on_stack, 1, PAG_READ), MemoryError::InvalidAddress);
    EXPECT_EQ(memory.live_blocks(), 1u);
    EXPECT_EQ(memory.free(block), MemoryError::None);
    EXPECT_EQ(memory.free(block), MemoryError::InvalidAddress) << "double free";
    EXPECT_EQ(memory.query(block, 1).error, MemoryError::InvalidAddress);
}

TEST(MemoryManager, SetRefusesBadRangesFlagsAndPageStatesWithoutChangingAnything) {
    struct Case {
        const char* name;
        std::size_t offset;
        std::size_t size;
        ULONG flags;
        MemoryError error;
    };
    // The block: page 0 committed read/write, pages 1 and 2 reserved.
    const Case cases[] = {
        {"size 0", 0, 0, PAG_COMMIT | PAG_READ, MemoryError::InvalidParameter},
        {"leaves the block", 2 * kPage, kPage + 1, PAG_COMMIT | PAG_READ,
         MemoryError::InvalidAddress},
        {"commit and decommit", kPage, 1, PAG_COMMIT | PAG_DECOMMIT, MemoryError::InvalidFlag},
        {"unknown flag", kPage, 1, PAG_COMMIT | PAG_READ | 0x1000000, MemoryError::InvalidFlag},
        {"decommit with access", 0, 1, PAG_DECOMMIT | PAG_READ, MemoryError::InvalidFlag},
        {"default and access", kPage, 1, PAG_COMMIT | PAG_DEFAULT | PAG_READ,
         MemoryError::InvalidFlag},
        {"default without commit", 0, 1, PAG_DEFAULT, MemoryError::InvalidFlag},
        {"commit without access", kPage, 1, PAG_COMMIT, MemoryError::InvalidParameter},
        {"commit a committed page", 0, 1, PAG_COMMIT | PAG_READ, MemoryError::AccessDenied},
        {"commit over a committed page", kPage - 1, 2, PAG_COMMIT | PAG_READ,
         MemoryError::AccessDenied},
        {"decommit a reserved page", kPage, 1, PAG_DECOMMIT, MemoryError::AccessDenied},
        {"access of a reserved page", 0, kPage + 1, PAG_READ, MemoryError::AccessDenied},
    };
    // Each case gets a fresh block, so a wrongly accepted call cannot affect the next one. Where a
    // range spans both states, as with offset 0 and size kPage + 1, page 0 alone would qualify but
    // page 1 does not; the checks after the call show that neither page was changed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryManager memory;
        std::byte* block = allocated(memory, 3 * kPage, PAG_READ | PAG_WRITE);
        ASSERT_EQ(memory.set(block, kPage, PAG_COMMIT | PAG_READ | PAG_WRITE), MemoryError::None);
        block[0] = std::byte{7};
        EXPECT_EQ(memory.set(block + c.offset, c.size, c.flags), c.error);
        EXPECT_EQ(probe(block), PageAccess::ReadWrite);
        EXPECT_EQ(block[0], std::byte{7});
        EXPECT_EQ(probe(block + kPage), PageAccess::None);
        // A committed run of exactly one page shows that page 1 was not committed and page 0 was
        // not decommitted.
        EXPECT_EQ(memory.query(block, 3 * kPage).bytes, kPage);
    }
}

TEST(MemoryManager, QueryRefusesASizeOfZeroAndAddressesOutsideBlocks) {
    MemoryManager memory;
    std::byte* block = allocated(memory, kPage, PAG_READ);
    EXPECT_EQ(memory.query(block, 0).error, MemoryError::InvalidParameter);
    EXPECT_EQ(memory.query(nullptr, 1).error, MemoryError::InvalidAddress);
    EXPECT_EQ(memory.query(block - 1, 1).error, MemoryError::InvalidAddress);
    // Asking about the block's last byte still gives a full page, since sizes are reported in
    // whole pages.
    EXPECT_EQ(memory.query(block + kPage - 1, 1).bytes, kPage);
}

} // namespace
} // namespace pm
