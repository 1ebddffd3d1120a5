// Room for the leaves that the store's threads build for a big insert: blocks mapped for them.
//
// Through malloc, every worker thread builds its part's leaves in its own arena, which grows a
// page at a time, and each step (an mprotect) holds up every other thread's page faults: twelve
// threads building the first 200 MB text of a run took 97 ms, against 20-25 ms once their arenas
// had grown. Blocks are mapped whole, a thread and a part filling one at a time, and go back to
// the system when their last leaf goes. Each block is aligned to its size, so that a leaf finds
// its block's count from its own address and carries no pointer to it.
#pragma once

#include "mle/tree_nodes.h"

#include <cstddef>
#include <string_view>

namespace pm::mle::tree {

inline constexpr std::size_t kLeafBlockBytes = std::size_t{2} << 20;

struct LeafBlock;

// The blocks that one thread fills while it builds one part; not shared between threads.
class LeafBlocks {
public:
    // `expected_bytes`: about how much text the part holds, so that its blocks are mapped at once.
    explicit LeafBlocks(std::size_t expected_bytes);
    // Lets go of the blocks not filled yet; the leaves keep theirs.
    ~LeafBlocks();
    LeafBlocks(LeafBlocks&& other) noexcept;
    LeafBlocks& operator=(LeafBlocks&&) = delete;

    // A new leaf holding `text`, in a block; made by new when no block can be mapped.
    RefPtr<Leaf> make_leaf(std::string_view text);

private:
    // Maps `count` blocks side by side; false when the system gives no memory.
    bool map_blocks(std::size_t count);

    LeafBlock* block_ = nullptr;  // the block being filled
    std::size_t used_ = 0;        // its bytes in use, its count's included
    char* next_blocks_ = nullptr; // mapped blocks not started yet
    std::size_t next_count_ = 0;
};

// The bytes of leaf blocks mapped in the whole process now: about the memory they take, as a
// block's end goes back once it is filled and its pages come when first written.
std::size_t leaf_block_bytes();

} // namespace pm::mle::tree
