// The agent's large text buffers: handed back by their last holder, handed out again.
#include "cliptext/text_recycler.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(TextRecycler, SmallAndHugeBuffersAreNotKept) {
    const auto recycler = TextRecycler::make();
    for (std::size_t bytes : {std::size_t{1000}, TextRecycler::kLargestKept + 1}) {
        recycler->share(large_text(bytes)).reset();
        EXPECT_FALSE(kept_buffer(recycler->take(1))) << bytes;
    }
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
