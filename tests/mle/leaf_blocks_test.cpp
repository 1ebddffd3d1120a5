// Leaf blocks: the leaves of big inserts, placed side by side, and the memory going back.
#include "mle/leaf_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace pm::mle::tree {
namespace {

std::string text_of(std::size_t i) {
    return "leaf " + std::to_string(i) + std::string(i % 1500, 'a' + static_cast<char>(i % 26));
}

// Three blocks and a part of a fourth, then the leaves let go of on four threads in a shuffled
// order: each block stays while one leaf of it lives and goes with the last.
TEST(LeafBlocks, BlocksHoldTheirLeavesAndGoWithTheLastOfThem) {
    const std::size_t before = leaf_block_bytes();
    const std::size_t count = 3 * (kLeafBlockBytes / sizeof(Leaf)) + 100;
    std::vector<RefPtr<Leaf>> leaves;
    {
        LeafBlocks blocks(count * static_cast<std::size_t>(kLeafFill) / 2);
        for (std::size_t i = 0; i < count; ++i) {
            leaves.push_back(blocks.make_leaf(text_of(i)));
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        ASSERT_TRUE(leaves[i]->in_block);
        ASSERT_EQ(leaves[i]->text(), text_of(i));
    }
    const std::size_t filled = leaf_block_bytes() - before;
    EXPECT_GT(filled, 3 * kLeafBlockBytes);
    // The unused end of the last block went back when the blocks were done with.
    EXPECT_LT(filled, 3 * kLeafBlockBytes + 110 * sizeof(Leaf) + 2 * 4096);

    // A leaf that lives on keeps its block: the first one's.
    RefPtr<Leaf> survivor = leaves.front();
    std::shuffle(leaves.begin(), leaves.end(), std::mt19937(7));
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (std::size_t i = t; i < leaves.size(); i += 4) {
                leaves[i].reset();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(leaf_block_bytes() - before, kLeafBlockBytes);
    EXPECT_EQ(survivor->text(), text_of(0));
    survivor.reset();
    EXPECT_EQ(leaf_block_bytes(), before);
}

// A copy of a leaf in a block is a leaf of its own, made by new, and outlives the block.
TEST(LeafBlocks, ACopyOfALeafIsNotInTheBlock) {
    const std::size_t before = leaf_block_bytes();
    RefPtr<Leaf> copy;
    {
        LeafBlocks blocks(1000);
        const RefPtr<Leaf> placed = blocks.make_leaf("in the block");
        copy = make_node<Leaf>(*placed);
    }
    EXPECT_EQ(leaf_block_bytes(), before);
    EXPECT_FALSE(copy->in_block);
    EXPECT_EQ(copy->text(), "in the block");
}

} // namespace
} // namespace pm::mle::tree
