// Leaf blocks: mapped a part at a time, filled by one thread, unmapped by their last leaf.
#include "mle/leaf_blocks.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <new>
#include <utility>

namespace pm::mle::tree {

// A block's first cache line: how many leaves live in it, and one more while a thread fills it;
// how many of its bytes are mapped (its unused end goes back once it is filled).
struct LeafBlock {
    std::atomic<std::uint32_t> holds{1};
    std::uint32_t bytes = kLeafBlockBytes;
};

namespace {

constexpr std::size_t kFirstLeaf = 64;
constexpr std::size_t kLeavesPerBlock = (kLeafBlockBytes - kFirstLeaf) / sizeof(Leaf);

std::atomic<std::size_t> bytes_mapped{0};

void release(LeafBlock* block) noexcept {
    if (block->holds.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        const std::size_t bytes = block->bytes;
        block->~LeafBlock();
        ::munmap(block, bytes);
        bytes_mapped.fetch_sub(bytes, std::memory_order_relaxed);
    }
}

// The filling thread is done with `block`, whose first `used` bytes hold its leaves.
void finish(LeafBlock* block, std::size_t used) noexcept {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t kept = (used + page - 1) / page * page;
    if (kept < block->bytes) {
        ::munmap(reinterpret_cast<char*>(block) + kept, block->bytes - kept);
        bytes_mapped.fetch_sub(block->bytes - kept, std::memory_order_relaxed);
        block->bytes = static_cast<std::uint32_t>(kept);
    }
    release(block);
}

} // namespace

LeafBlocks::LeafBlocks(std::size_t expected_bytes) {
    const std::size_t leaves = expected_bytes / static_cast<std::size_t>(kLeafFill) + 1;
    map_blocks((leaves + kLeavesPerBlock - 1) / kLeavesPerBlock);
}

LeafBlocks::LeafBlocks(LeafBlocks&& other) noexcept
    : block_(std::exchange(other.block_, nullptr)), used_(std::exchange(other.used_, 0)),
      next_blocks_(std::exchange(other.next_blocks_, nullptr)),
      next_count_(std::exchange(other.next_count_, 0)) {}

LeafBlocks::~LeafBlocks() {
    if (block_) {
        finish(block_, used_);
    }
    if (next_count_ > 0) {
        ::munmap(next_blocks_, next_count_ * kLeafBlockBytes);
        bytes_mapped.fetch_sub(next_count_ * kLeafBlockBytes, std::memory_order_relaxed);
    }
}

bool LeafBlocks::map_blocks(std::size_t count) {
    // One block more than asked for, so that the run can start on a block boundary; what lies
    // before and after it goes back at once. Pages come when they are first written.
    const std::size_t bytes = count * kLeafBlockBytes;
    const std::size_t mapped_bytes = bytes + kLeafBlockBytes;
    void* mapped = ::mmap(nullptr, mapped_bytes, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED) {
        return false;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kLeafBlockBytes - 1) & ~(kLeafBlockBytes - 1);
    if (aligned > start) {
        ::munmap(mapped, aligned - start);
    }
    const std::uintptr_t end = start + mapped_bytes;
    if (end > aligned + bytes) {
        ::munmap(reinterpret_cast<void*>(aligned + bytes), end - aligned - bytes);
    }
    next_blocks_ = reinterpret_cast<char*>(aligned);
    next_count_ = count;
    bytes_mapped.fetch_add(bytes, std::memory_order_relaxed);
    return true;
}

RefPtr<Leaf> LeafBlocks::make_leaf(std::string_view text) {
    if (!block_ || used_ + sizeof(Leaf) > kLeafBlockBytes) {
        if (block_) {
            finish(std::exchange(block_, nullptr), used_);
        }
        if (next_count_ == 0 && !map_blocks(1)) {
            return make_node<Leaf>(text);
        }
        block_ = new (next_blocks_) LeafBlock;
        next_blocks_ += kLeafBlockBytes;
        --next_count_;
        used_ = kFirstLeaf;
    }
    auto* leaf = new (reinterpret_cast<char*>(block_) + used_) Leaf(text, Leaf::InBlock{});
    used_ += sizeof(Leaf);
    block_->holds.fetch_add(1, std::memory_order_relaxed);
    return RefPtr<Leaf>(leaf);
}

void destroy_block_leaf(const Leaf* leaf) noexcept {
    auto* block = reinterpret_cast<LeafBlock*>(reinterpret_cast<std::uintptr_t>(leaf) &
                                               ~(kLeafBlockBytes - 1));
    leaf->~Leaf();
    release(block);
}

std::size_t leaf_block_bytes() {
    return bytes_mapped.load(std::memory_order_relaxed);
}

} // namespace pm::mle::tree
