// The Dos*Mem calls through a running window system: the product's own allocation patterns,
// the return codes of bad calls, and the live count back at zero.
#include "host/headless/headless_host.h"
#include "memory/memory_manager.h"
#include "pm/pmdos.h"
#include "pm/pmwin.h"
#include "system/system.h"

#include "page_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

using pm::test::PageAccess;
using pm::test::probe;

// Runs the Dos memory calls against a headless window system, whose MemoryManager service keeps
// the block count that live() reads back. The system member is declared before hab, so it is built
// before WinInitialize runs, and the destructor's body calls WinTerminate while both members still
// exist. Each test on this fixture frees what it allocated and ends with a live count of zero, so
// an access left behind shows up. The last test uses no fixture and makes its calls with no system
// set up.
class DosMemoryTest : public ::testing::Test {
protected:
    ~DosMemoryTest() override { WinTerminate(hab); }
    std::size_t live() { return system.service<pm::MemoryManager>().live_blocks(); }

    pm::System system{std::make_unique<pm::HeadlessHost>()};
    HAB hab = WinInitialize(0);
};

TEST_F(DosMemoryTest, TheClipboardWritersGiveableBlock) {
    const std::string text = "copied text";
    PVOID block = nullptr;
    ASSERT_EQ(DosAllocSharedMem(&block, nullptr, static_cast<ULONG>(text.size() + 1),
                                PAG_COMMIT | PAG_WRITE | OBJ_GIVEABLE),
              NO_ERROR);
    std::memcpy(block, text.c_str(), text.size() + 1);
    // This adds a second access to the same block. It has to come before the first free, which
    // would otherwise release the block and leave the string comparison reading unmapped memory.
    ASSERT_EQ(DosGiveSharedMem(block, 1, PAG_READ), NO_ERROR);
    EXPECT_EQ(DosFreeMem(block), NO_ERROR);
    EXPECT_STREQ(static_cast<const char*>(block), text.c_str()) << "the other access keeps it";
    EXPECT_EQ(DosFreeMem(block), NO_ERROR);
    EXPECT_EQ(live(), 0u);
}

TEST_F(DosMemoryTest, TheSelectionCopyReservesMoreThanItCommits) {
    const ULONG size = 50000;
    PVOID buffer = nullptr;
    // Reserves floor(50000 * 1.5) = 75000 bytes, which takes 19 pages. Nothing is committed yet,
    // so no byte may be touched before DosSetMem.
    ASSERT_EQ(
        DosAllocMem(&buffer, static_cast<ULONG>(std::floor(size * 1.5)), PAG_READ | PAG_WRITE),
        NO_ERROR);
    ASSERT_EQ(DosSetMem(buffer, size + 1, PAG_COMMIT | PAG_READ | PAG_WRITE), NO_ERROR);
    auto* bytes = static_cast<unsigned char*>(buffer);
    EXPECT_EQ(bytes[size], 0) << "the terminator's byte is committed and zero";
    // Commits work in whole pages: 50001 bytes round up to 13 pages, so the committed part ends at
    // 53248 and the next byte is still only reserved.
    const ULONG committed_end = (size + 1 + 4095) / 4096 * 4096;
    EXPECT_EQ(probe(bytes + committed_end - 1), PageAccess::ReadWrite);
    EXPECT_EQ(probe(bytes + committed_end), PageAccess::None);

    // On input the length caps how far the query looks; on output it is the size of the run of
    // pages in the same state, here ending where the commit ended.
    ULONG length = 0x7FFFFFFF;
    ULONG flags = 0;
    ASSERT_EQ(DosQueryMem(buffer, &length, &flags), NO_ERROR);
    EXPECT_EQ(length, committed_end);
    EXPECT_EQ(flags, PAG_COMMIT | PAG_READ | PAG_WRITE | PAG_BASE);
    EXPECT_EQ(DosFreeMem(buffer), NO_ERROR);
    EXPECT_EQ(live(), 0u);
}

TEST_F(DosMemoryTest, TheInsertionScratchBlockIsZeroFilled) {
    PVOID scratch = nullptr;
    ASSERT_EQ(DosAllocMem(&scratch, 65280, PAG_COMMIT | PAG_READ | PAG_WRITE), NO_ERROR);
    const auto* bytes = static_cast<const unsigned char*>(scratch);
    EXPECT_EQ(std::count(bytes, bytes + 65280, 0), 65280);
    EXPECT_EQ(DosFreeMem(scratch), NO_ERROR);
    EXPECT_EQ(live(), 0u);
}

TEST_F(DosMemoryTest, BadCallsReturnTheirCodes) {
    PVOID block = nullptr;
    ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 100, PAG_COMMIT | PAG_READ), NO_ERROR);
    // Kept as a stale address for the rows below. The allocations in the table are all expected to
    // fail, so none of them can take the address over.
    PVOID freed = nullptr;
    ASSERT_EQ(DosAllocMem(&freed, 100, PAG_READ), NO_ERROR);
    ASSERT_EQ(DosFreeMem(freed), NO_ERROR);
    PVOID out = nullptr;
    ULONG length = 1;
    ULONG flags = 0;
    struct Case {
        const char* name;
        APIRET got;
        APIRET expected;
    };
    // The calls run here, in row order, while the array is being built; the loop afterwards only
    // compares the stored codes.
    const Case cases[] = {
        {"size 0", DosAllocMem(&out, 0, PAG_READ), ERROR_INVALID_PARAMETER},
        {"no out pointer", DosAllocMem(nullptr, 10, PAG_READ), ERROR_INVALID_PARAMETER},
        {"unknown flag", DosAllocMem(&out, 10, PAG_READ | 0x40000000), ERROR_INVALID_FLAG},
        {"more than the arena", DosAllocMem(&out, 0xFFFFFFFF, PAG_READ), ERROR_NOT_ENOUGH_MEMORY},
        {"double free", DosFreeMem(freed), ERROR_INVALID_ADDRESS},
        {"free inside a block", DosFreeMem(static_cast<char*>(block) + 8), ERROR_INVALID_ADDRESS},
        {"free of nothing", DosFreeMem(nullptr), ERROR_INVALID_ADDRESS},
        {"set on a freed block", DosSetMem(freed, 10, PAG_COMMIT | PAG_READ),
         ERROR_INVALID_ADDRESS},
        {"commit twice", DosSetMem(block, 10, PAG_COMMIT | PAG_READ), ERROR_ACCESS_DENIED},
        {"give a block not giveable", DosGiveSharedMem(block, 1, PAG_READ), ERROR_ACCESS_DENIED},
        {"give to no process", DosGiveSharedMem(block, 0, PAG_READ), ERROR_INVALID_PARAMETER},
        {"get a block not gettable", DosGetSharedMem(block, PAG_READ), ERROR_ACCESS_DENIED},
        {"empty name", DosAllocSharedMem(&out, "", 10, PAG_READ), ERROR_INVALID_NAME},
        {"name without prefix", DosAllocSharedMem(&out, "x", 10, PAG_READ), ERROR_INVALID_NAME},
        {"unknown name", DosGetNamedSharedMem(&out, "\\SHAREMEM\\none", PAG_READ),
         ERROR_FILE_NOT_FOUND},
        {"query without out pointers", DosQueryMem(block, nullptr, &flags),
         ERROR_INVALID_PARAMETER},
        {"query a freed block", DosQueryMem(freed, &length, &flags), ERROR_INVALID_ADDRESS},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.name;
    EXPECT_EQ(out, nullptr) << "failed allocations hand out nothing";
    // One free is enough to reach zero only if none of the refused calls added an access.
    EXPECT_EQ(DosFreeMem(block), NO_ERROR);
    EXPECT_EQ(live(), 0u);
}

TEST(DosMemoryWithoutSystem, CallsFailWithoutCrashing) {
    PVOID out = nullptr;
    int local = 0;
    ULONG length = 1;
    ULONG flags = 0;
    EXPECT_EQ(DosAllocMem(&out, 10, PAG_READ), ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(DosAllocSharedMem(&out, nullptr, 10, PAG_READ), ERROR_NOT_ENOUGH_MEMORY);
    // The address of an ordinary variable serves as one that no allocation handed out.
    EXPECT_EQ(DosFreeMem(&local), ERROR_INVALID_ADDRESS);
    EXPECT_EQ(DosSetMem(&local, 1, PAG_READ), ERROR_INVALID_ADDRESS);
    EXPECT_EQ(DosQueryMem(&local, &length, &flags), ERROR_INVALID_ADDRESS);
    EXPECT_EQ(out, nullptr);
}

} // namespace
