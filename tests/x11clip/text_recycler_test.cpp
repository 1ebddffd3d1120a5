// The agent's large text buffers: handed back by their last holder, handed out again.
#include "cliptext/text_recycler.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace pm::cliptext {
namespace {

std::string large_text(std::size_t bytes) {
    return std::string(bytes, 'x');
}

// Whether `buffer` is a kept one rather than a new empty string.
bool kept_buffer(const std::string& buffer) {
    return buffer.capacity() >= TextRecycler::kSmallestKept;
}

TEST(TextRecycler, TheLastHolderHandsALargeBufferBackForTheNextText) {
    const auto recycler = TextRecycler::make();
    SharedText text = recycler->share(large_text(4 << 20));
    const char* memory = text->data();
    const std::size_t capacity = text->capacity();
    EXPECT_NE(recycler->take(capacity).data(), memory) << "the spare made for the next text";
    SharedText other_holder = text;
    text.reset();
    EXPECT_FALSE(kept_buffer(recycler->take(1 << 20))) << "still held: nothing to hand out";

    other_holder.reset();
    EXPECT_FALSE(kept_buffer(recycler->take(capacity + 1))) << "too small for what is asked";
    const std::string again = recycler->take(capacity);
    EXPECT_EQ(again.data(), memory);
    EXPECT_TRUE(again.empty());
    EXPECT_FALSE(kept_buffer(recycler->take(1))) << "handed out once";
}

TEST(TextRecycler, OnlyTheFirstLargeTextOutGetsASpareAndOnlyLargeTextsGetKeptBuffers) {
    const auto recycler = TextRecycler::make();
    SharedText first = recycler->share(large_text(4 << 20));
    const std::string spare = recycler->take(first->capacity());
    EXPECT_TRUE(kept_buffer(spare));
    EXPECT_GE(spare.capacity(), first->capacity());

    // The first one's buffer comes back once the second is in: no spare is made for that.
    SharedText second = recycler->share(large_text(4 << 20));
    EXPECT_FALSE(kept_buffer(recycler->take(1 << 20)));
    const char* memory = first->data();
    first.reset();
    EXPECT_FALSE(kept_buffer(recycler->take(1000))) << "a small text gets a buffer of its own";
    EXPECT_EQ(recycler->take(1 << 20).data(), memory);
}

// The share of `buffer`'s first `bytes` whose pages are in memory.
double resident_share(const std::string& buffer, std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data()) & ~(page - 1);
    const std::size_t length = reinterpret_cast<std::uintptr_t>(buffer.data()) + bytes - begin;
    std::vector<unsigned char> pages((length + page - 1) / page);
    if (::mincore(reinterpret_cast<void*>(begin), length, pages.data()) != 0)
        return -1;
    std::size_t in = 0;
    for (unsigned char p : pages)
        in += p & 1;
    return static_cast<double>(in) / static_cast<double>(pages.size());
}

#ifdef MADV_POPULATE_WRITE
// The spare's faults would compete with the UI's own work on a big text: they are made only
// while the UI is idle, and stop (after the step under way) while it works. The spare is taken
// out to look at it; the faults still go to its pages.
TEST(TextRecycler, TheSparesPagesAreFaultedInOnlyWhileTheUiIsIdle) {
    constexpr std::size_t kBytes = std::size_t{48} << 20;
    constexpr std::size_t kStep = std::size_t{512} << 10;
    const auto recycler = TextRecycler::make();
    const SharedText first = recycler->share(large_text(kBytes - 4096));
    const std::string spare = recycler->take(kBytes - 4096);
    ASSERT_TRUE(kept_buffer(spare));
    const auto share_of = [&] { return resident_share(spare, kBytes - 4096); };
    const auto wait_until = [](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done();
    };

    // Long enough for the whole spare to be faulted in, as the control at the end shows.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(share_of(), 0.01) << "faulted in before the UI was idle";

    recycler->set_ui_idle(true);
    recycler->set_ui_idle(false);
    const double when_busy = share_of();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LE(share_of(), when_busy + 2.0 * kStep / kBytes) << "faulted in while the UI worked";
    EXPECT_LT(share_of(), 0.9);

    recycler->set_ui_idle(true);
    EXPECT_TRUE(wait_until([&] { return share_of() >= 0.99; }));
}
#endif

TEST(TextRecycler, SmallAndHugeBuffersAreNotKept) {
    const auto recycler = TextRecycler::make();
    for (std::size_t bytes : {std::size_t{1000}, TextRecycler::kLargestKept + 1}) {
        recycler->share(large_text(bytes)).reset();
        EXPECT_FALSE(kept_buffer(recycler->take(1))) << bytes;
    }
}

// The resident memory of this process, in bytes.
std::size_t resident_bytes() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long size = 0;
    unsigned long resident = 0;
    if (statm) {
        if (std::fscanf(statm, "%lu %lu", &size, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Too large to keep, a text's buffer is freed on the recycler's own thread, not by the holder
// that lets go of it last (the UI thread, which would wait for it): it still goes back.
TEST(TextRecycler, AHugeTextGoesBackToTheSystemOnceLetGoOf) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator holds freed memory back";
#endif
    const auto recycler = TextRecycler::make();
    constexpr std::size_t kBytes = TextRecycler::kLargestKept + (std::size_t{64} << 20);
    SharedText text = recycler->share(large_text(kBytes));
    const std::size_t holding = resident_bytes();
    text.reset();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (resident_bytes() + kBytes * 3 / 4 > holding &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_LE(resident_bytes() + kBytes * 3 / 4, holding);
    EXPECT_FALSE(kept_buffer(recycler->take(1 << 20)));
}

TEST(TextRecycler, ATextMayOutliveItsRecycler) {
    auto recycler = TextRecycler::make();
    SharedText text = recycler->share(large_text(2 << 20));
    recycler.reset();
    EXPECT_EQ(text->size(), std::size_t{2} << 20);
    text.reset(); // freed, with nobody to hand it back to
}

} // namespace
} // namespace pm::cliptext
