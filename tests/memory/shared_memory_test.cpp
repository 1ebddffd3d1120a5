// Shared blocks: giving and getting accesses, the block living until the last access is freed,
// named blocks, and the refusals of blocks that may not be shared.
#include "memory/memory_manager.h"

#include "page_probe.h"

#include <gtest/gtest.h>

#include <cstring>

namespace pm {
namespace {

using test::PageAccess;
using test::probe;

// The clipboard writer's flags: PAG_COMMIT | PAG_WRITE | OBJ_GIVEABLE.
constexpr ULONG kClipboardBlock = 0x212;

// Makes an unnamed shared block unless a name is passed. A failed allocation is recorded but does
// not stop the calling test.
char* shared(MemoryManager& memory, std::size_t size, ULONG flags, std::string_view name = {}) {
    const Allocation a = memory.allocate_shared(name, size, flags);
    EXPECT_TRUE(a.ok()) << "error " << static_cast<int>(a.error);
    return static_cast<char*>(a.base);
}

TEST(SharedMemory, AGivenBlockLivesUntilEveryAccessIsFreed) {
    MemoryManager memory;
    char* text = shared(memory, 6, kClipboardBlock);
    std::memcpy(text, "hello", 6);
    // The query reports PAG_SHARED but not the giveable flag the block was made with.
    EXPECT_EQ(memory.query(text, 1).flags, PAG_COMMIT | PAG_WRITE | PAG_SHARED | PAG_BASE);

    // The manager counts accesses to the block: this makes two, each free takes one away, and the
    // pages go with the last.
    ASSERT_EQ(memory.give(text, PAG_READ), MemoryError::None);
    ASSERT_EQ(memory.free(text), MemoryError::None) << "the writer gives up its own access";
    EXPECT_EQ(memory.live_blocks(), 1u);
    // The give asked for PAG_READ only, yet the page stays writable: giving did not narrow the
    // access the block already had.
    EXPECT_EQ(probe(text), PageAccess::ReadWrite);
    EXPECT_STREQ(text, "hello") << "the receiver still reads it";

    ASSERT_EQ(memory.free(text), MemoryError::None);
    EXPECT_EQ(memory.live_blocks(), 0u);
    EXPECT_EQ(probe(text), PageAccess::None);
    EXPECT_EQ(memory.free(text), MemoryError::InvalidAddress);
}

TEST(SharedMemory, OnlyGiveableBlocksAreGivenAndOnlyGettableOnesTaken) {
    struct Case {
        const char* name;
        bool shared;
        ULONG flags;
        MemoryError give;
        MemoryError get;
    };
    // Giving and getting are separate permissions: the giveable row still refuses get, and the
    // gettable row still refuses give. A private block refuses both.
    const Case cases[] = {
        {"giveable", true, PAG_READ | OBJ_GIVEABLE, MemoryError::None, MemoryError::AccessDenied},
        {"gettable", true, PAG_READ | OBJ_GETTABLE, MemoryError::AccessDenied, MemoryError::None},
        {"both", true, PAG_READ | OBJ_GIVEABLE | OBJ_GETTABLE, MemoryError::None,
         MemoryError::None},
        {"neither", true, PAG_READ, MemoryError::AccessDenied, MemoryError::AccessDenied},
        {"private", false, PAG_READ, MemoryError::AccessDenied, MemoryError::AccessDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryManager memory;
        const Allocation a =
            c.shared ? memory.allocate_shared({}, 10, c.flags) : memory.allocate(10, c.flags);
        ASSERT_TRUE(a.ok());
        EXPECT_EQ(memory.give(a.base, PAG_READ), c.give);
        EXPECT_EQ(memory.get(a.base, PAG_READ), c.get);
        // The comparisons add as 0 or 1, so the row with both flags needs three frees and the row
        // with neither needs one. A refused call that still counted an access would leave the
        // block live.
        const int accesses = 1 + (c.give == MemoryError::None) + (c.get == MemoryError::None);
        for (int i = 0; i < accesses; ++i)
            ASSERT_EQ(memory.free(a.base), MemoryError::None) << "access " << i;
        EXPECT_EQ(memory.live_blocks(), 0u);
    }
}

TEST(SharedMemory, GiveChecksTheAddressAndTheAccessAsked) {
    MemoryManager memory;
    char* block = shared(memory, 10, PAG_READ | PAG_WRITE | OBJ_GIVEABLE);
    EXPECT_EQ(memory.give(block + 1, PAG_READ), MemoryError::InvalidAddress);
    EXPECT_EQ(memory.give(nullptr, PAG_READ), MemoryError::InvalidAddress);
    // An access has to be named, and only access bits are taken, so adding PAG_COMMIT in the next
    // call is refused.
    EXPECT_EQ(memory.give(block, 0), MemoryError::InvalidParameter);
    EXPECT_EQ(memory.give(block, PAG_READ | PAG_COMMIT), MemoryError::InvalidFlag);
    ASSERT_EQ(memory.free(block), MemoryError::None);
    EXPECT_EQ(memory.live_blocks(), 0u) << "refused gives added no access";
}

TEST(SharedMemory, NamedBlocksAreFoundByNameWithoutCase) {
    MemoryManager memory;
    char* block = shared(memory, 10, PAG_COMMIT | PAG_READ | PAG_WRITE, "\\SHAREMEM\\Corvane");
    std::memcpy(block, "named", 6);

    // Finding the block by name adds an access, which is why two frees are needed below.
    const Allocation again = memory.get_named("\\sharemem\\CORVANE", PAG_READ);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.base, block);
    // The name differs only in case, so it clashes. The refusal must not add an access, or the
    // second free below would not end the block.
    EXPECT_EQ(memory.allocate_shared("\\SHAREMEM\\corvane", 10, PAG_READ).error,
              MemoryError::AlreadyExists);
    EXPECT_EQ(memory.get_named("\\SHAREMEM\\other", PAG_READ).error, MemoryError::NameNotFound);
    // No prefix, a prefix with nothing after it, and a prefix without its closing backslash.
    for (const char* bad : {"corvane", "\\SHAREMEM\\", "\\SHAREMEMcorvane"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(memory.allocate_shared(bad, 10, PAG_READ).error, MemoryError::InvalidName);
        EXPECT_EQ(memory.get_named(bad, PAG_READ).error, MemoryError::InvalidName);
    }

    ASSERT_EQ(memory.free(block), MemoryError::None);
    EXPECT_STREQ(block, "named");
    ASSERT_EQ(memory.free(block), MemoryError::None);
    EXPECT_EQ(memory.get_named("\\SHAREMEM\\Corvane", PAG_READ).error, MemoryError::NameNotFound)
        << "the name goes with the block";
    // Creating it again works only because the name was released with the last access.
    EXPECT_TRUE(memory.allocate_shared("\\SHAREMEM\\Corvane", 10, PAG_READ).ok());
}

} // namespace
} // namespace pm
