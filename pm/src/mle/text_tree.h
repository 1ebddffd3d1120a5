// The balanced tree of text chunks that holds the edit control's text.
//
// A B+ tree with byte, code point and line end counts per child. A TextTree is a value: copies
// share every node and cost O(1), and an edit copies only the nodes it changes that another
// copy still holds, which is how undo keeps old versions without copying the text.
#pragma once

#include "mle/tree_nodes.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace pm::mle {

// A place in the text with what lies before it.
struct Location {
    Ipt ipt = 0;
    ByteCount byte = 0; // UTF-8 bytes with LF line ends
    LineIndex line = 0; // line ends before it, which is the line it is on

    friend bool operator==(const Location&, const Location&) = default;
};

class TextTree {
public:
    TextTree();

    const scan::Totals& totals() const { return totals_; }
    Ipt length() const { return totals_.cps; }
    int height() const { return height_; }

    // Each takes O(log n); arguments are clamped to the text.
    Location at_ipt(Ipt ipt) const;
    // The start of `line`, just after the line-th line end.
    Location at_line(LineIndex line) const;
    // The last character boundary whose offset in the CR LF form is at most `offset`.
    Location at_export_offset(ByteCount offset) const;
    // `byte` must be a character boundary of the internal form.
    Location at_byte(ByteCount byte) const;

    // `text` is in the store's form (valid UTF-8, LF only). Returns where it went (`at`
    // clamped), found on the way down.
    Location insert(Ipt at, std::string_view text);
    // `run` comes from a LeafBuilder. A run with room for kInsertRoom more entries becomes part of
    // the tree without being copied.
    Location insert(Ipt at, tree::Entries&& run);
    // The two pieces of the leaf that a run splits, and the siblings it joins in their parent.
    static constexpr std::size_t kInsertRoom = tree::kFanout + 2;
    void erase(Ipt from, Ipt to);

    // Bytes of nodes that an edit copied or dropped while another version still held them: an
    // estimate of what the older versions keep alive. Reading it resets it.
    std::size_t take_released_bytes();

    // Everything a valid tree satisfies; an empty result means valid, else what is wrong.
    std::string check_invariants() const;

private:
    friend class ChunkCursor;

    // The way down to the leaf that the last insert changed in place, so that the next insert
    // there (typing) changes that leaf again without a descent. Only such an insert sets it;
    // every other edit clears it, and a copy or a move of the tree starts without one.
    class Finger {
    public:
        Finger() = default;
        Finger(const Finger&) {}
        Finger& operator=(const Finger&) {
            clear();
            return *this;
        }
        void clear() { depth = -1; }

        // The child taken at each branch from the root down, recorded by edit_at. Indexes stay
        // valid because every edit that could move a node clears the finger.
        std::array<std::uint8_t, tree::kMaxHeight> path{};
        int depth = -1;     // the tree's height when set; -1: not set
        scan::Totals start; // what lies before the leaf
    };

    // The insert of `text` (which counts `added`) through the finger, when the finger points at
    // the leaf that a descent to `at` would find, every node on the way is this tree's alone,
    // and the text fits in the leaf; nullopt otherwise.
    std::optional<Location> insert_at_finger(Ipt at, std::string_view text,
                                             const scan::Totals& added);

    // Descends to the leaf holding `at` and lets `edit` change it, adding what lies before the
    // place to `before`; a leaf or branch that has to become several is handed up in `spill`.
    template <class LeafEdit>
    void edit_at(tree::NodePtr& node, scan::Totals& totals, int height, Ipt at, LeafEdit& edit,
                 tree::Entries& spill, scan::Totals& before);
    template <class LeafEdit>
    Location edit_root(Ipt at, LeafEdit& edit);
    void replace_kid(tree::Branch& branch, int i, tree::Entries&& with, scan::Totals& totals,
                     tree::Entries& spill);
    void erase_in(tree::NodePtr& node, scan::Totals& totals, int height, Ipt from, Ipt to);
    void fix_underfull(tree::Branch& branch, int kid_height);
    void merge_or_share(tree::Branch& branch, int a, int kid_height);
    void collapse_root();
    tree::Leaf& mutable_leaf(tree::NodePtr& p);
    tree::Branch& mutable_branch(tree::NodePtr& p);
    void note_dropped(const tree::NodePtr& p, ByteCount bytes);

    tree::NodePtr root_;
    int height_ = 0;
    scan::Totals totals_;
    std::size_t released_bytes_ = 0;
    Finger finger_;
};

// The text of [from, to) in the store's form (LF line ends); the range is clamped.
std::string copy_text(const TextTree& tree, Ipt from, Ipt to);

// Walks the leaves in order, from the one that holds a given byte. Valid while the tree it
// walks is not changed.
class ChunkCursor {
public:
    // The leaf holding `byte` (the last leaf when `byte` is the end of the text).
    ChunkCursor(const TextTree& tree, ByteCount byte);

    std::string_view chunk() const { return leaf_->text(); }
    // Where the chunk starts in the text.
    const scan::Totals& start() const { return start_; }
    // Moves to the next leaf; false at the last one.
    bool next();

private:
    struct Level {
        const tree::Branch* branch;
        int index;
    };
    void descend_leftmost(const tree::Node* node, int height);

    std::array<Level, tree::kMaxHeight> path_{};
    int depth_ = 0;
    const tree::Leaf* leaf_ = nullptr;
    scan::Totals start_;
    scan::Totals leaf_totals_;
};

// Calls fn(std::string_view) with the text of the internal bytes [begin, end) leaf by leaf.
template <class Fn>
void for_each_chunk(const TextTree& tree, ByteCount begin, ByteCount end, Fn&& fn) {
    if (begin >= end) {
        return;
    }
    ChunkCursor cursor(tree, begin);
    do {
        const ByteCount start = cursor.start().bytes;
        const std::string_view chunk = cursor.chunk();
        const ByteCount lo = std::max(begin, start) - start;
        const ByteCount hi = std::min<ByteCount>(end - start, static_cast<ByteCount>(chunk.size()));
        if (lo < hi) {
            fn(chunk.substr(static_cast<std::size_t>(lo), static_cast<std::size_t>(hi - lo)));
        }
        if (start + static_cast<ByteCount>(chunk.size()) >= end) {
            return;
        }
    } while (cursor.next());
}

} // namespace pm::mle
