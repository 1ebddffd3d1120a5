// Queries of the text tree: one descent from the root per query, then a scan of one leaf.
#include "mle/text_tree.h"

#include "mle/input_decoder.h"

#include <algorithm>
#include <cassert>

namespace pm::mle {

using namespace tree;

namespace {

// Turns a code point, line, byte or export position into one location that carries all three
// counts, steps through leaves in order, and verifies a whole tree. Key picks at compile time
// which running total locate compares with the target; the at_ lookups clamp their argument before
// they hand it over. ChunkCursor records its path from the root instead, so that moving to the
// next leaf needs no new descent. copy_text finds its byte range through at_ipt.
enum class Key { Ipt, Line, ExportOffset, Byte };

template <Key K>
std::int64_t weight(const Totals& t) {
    if constexpr (K == Key::Ipt) {
        return t.cps;
    } else if constexpr (K == Key::Line) {
        return t.lfs;
    } else if constexpr (K == Key::ExportOffset) {
        // A line end is stored as one byte but weighs two here: "a\nb" is 3 bytes stored and 4
        // exported.
        return t.bytes + t.lfs;
    } else {
        return t.bytes;
    }
}

// Whether the totals before some place are still within `target`. For lines the scan stops
// just before the target-th line end, and the caller steps over it.
template <Key K>
bool within(const Totals& t, std::int64_t target) {
    if constexpr (K == Key::Line) {
        return t.lfs < target;
    } else {
        return weight<K>(t) <= target;
    }
}

// Descends to the leaf that holds `target` and scans it. A target on the border of two
// children is found at the end of the left one, which is the same place.
template <Key K>
Location locate(const NodePtr& root, int height, std::int64_t target) {
    Totals before;
    const NodePtr* node = &root;
    for (int h = height; h > 0; --h) {
        const Branch& branch = as_branch(*node);
        int i = 0;
        // The strict comparison leaves a target equal to a child's total in that child. With
        // children of 10 and 8 code points, 10 stays in the first and 11 goes to the second. For
        // lines this picks the leaf that holds the target-th line end itself.
        while (i + 1 < branch.n && target - weight<K>(before) > weight<K>(branch.totals(i))) {
            before += branch.totals(i);
            ++i;
        }
        node = &branch.kids[i];
    }
    const std::string_view text = as_leaf(*node).text();
    // Counts in the leaf start at zero, so `before` is added to compare with a target counted from
    // the root.
    Totals in =
        scan::advance_while(text, [&](const Totals& t) { return within<K>(before + t, target); });
    if constexpr (K == Key::Line) {
        assert(in.bytes < static_cast<ByteCount>(text.size()));
        in += Totals{1, 1, 1}; // the line end itself
    }
    const Totals at = before + in;
    return {at.cps, at.bytes, at.lfs};
}

} // namespace

Location TextTree::at_ipt(Ipt ipt) const {
    return locate<Key::Ipt>(root_, height_, std::clamp<Ipt>(ipt, 0, totals_.cps));
}

Location TextTree::at_line(LineIndex line) const {
    line = std::clamp<LineIndex>(line, 0, totals_.lfs);
    if (line == 0) {
        return {};
    }
    return locate<Key::Line>(root_, height_, line);
}

Location TextTree::at_export_offset(ByteCount offset) const {
    return locate<Key::ExportOffset>(root_, height_,
                                     std::clamp<ByteCount>(offset, 0, totals_.bytes + totals_.lfs));
}

Location TextTree::at_byte(ByteCount byte) const {
    return locate<Key::Byte>(root_, height_, std::clamp<ByteCount>(byte, 0, totals_.bytes));
}

ChunkCursor::ChunkCursor(const TextTree& tree, ByteCount byte) {
    byte = std::clamp<ByteCount>(byte, 0, tree.totals_.bytes);
    leaf_totals_ = tree.totals_;
    const NodePtr* node = &tree.root_;
    for (int h = tree.height_; h > 0; --h) {
        const Branch& branch = as_branch(*node);
        int i = 0;
        // Unlike in locate, a byte on a border goes to the right child: with children of 100 and
        // 50 bytes, byte 100 starts the second. The end of the text stays in the last leaf.
        while (i + 1 < branch.n && byte - start_.bytes >= branch.bytes[i]) {
            start_ += branch.totals(i);
            ++i;
        }
        path_[depth_++] = {&branch, i};
        leaf_totals_ = branch.totals(i);
        node = &branch.kids[i];
    }
    leaf_ = &as_leaf(*node);
}

void ChunkCursor::descend_leftmost(const Node* node, int height) {
    for (; height > 0; --height) {
        const auto& branch = static_cast<const Branch&>(*node);
        path_[depth_++] = {&branch, 0};
        leaf_totals_ = branch.totals(0);
        node = branch.kids[0].get();
    }
    leaf_ = static_cast<const Leaf*>(node);
}

// Climbs to the deepest level that has another child to the right, then takes the leftmost path
// below it. At the last leaf the cursor stays unchanged.
bool ChunkCursor::next() {
    int level = depth_ - 1;
    while (level >= 0 && path_[level].index + 1 >= path_[level].branch->n) {
        --level;
    }
    if (level < 0) {
        return false;
    }
    // Must come before leaf_totals_ is overwritten: the old leaf's counts move the start on.
    start_ += leaf_totals_;
    // depth_ equals the tree's height: with depth 3 and level 0, two branches lie below, and
    // descend_leftmost pushes both again.
    const int height_below = depth_ - level - 1;
    Level& at = path_[level];
    ++at.index;
    depth_ = level + 1;
    leaf_totals_ = at.branch->totals(at.index);
    descend_leftmost(at.branch->kids[at.index].get(), height_below);
    return true;
}

std::string copy_text(const TextTree& tree, Ipt from, Ipt to) {
    // Undo asks for the (empty) text that every insert replaces: no need to look for it.
    if (from >= to) {
        return {};
    }
    const ByteCount begin = tree.at_ipt(from).byte;
    const ByteCount end = tree.at_ipt(to).byte;
    std::string out;
    out.reserve(static_cast<std::size_t>(std::max<ByteCount>(end - begin, 0)));
    for_each_chunk(tree, begin, end, [&](std::string_view s) { out.append(s); });
    return out;
}

namespace {

struct Checker {
    std::string problem;

    void fail(const std::string& what) {
        if (problem.empty()) {
            problem = what;
        }
    }

    void leaf(const Leaf& leaf, const Totals& claimed, bool is_root) {
        const auto size = static_cast<ByteCount>(leaf.size());
        // A root leaf may be short or empty, having no neighbour to merge with.
        if (size > kLeafMax || (!is_root && size < kLeafMin)) {
            fail("leaf of " + std::to_string(size) + " bytes");
        }
        if (scan::count(leaf.text()) != claimed) {
            fail("leaf totals differ from its text");
        }
        struct Collect {
            std::string out;
            void append(const char* p, std::size_t n) { out.append(p, n); }
        } decoded;
        if (!decode_input(leaf.text(), decoded).empty() || decoded.out != leaf.text()) {
            fail("leaf text is not valid UTF-8 with LF line ends");
        }
    }

    void node(const NodePtr& p, const Totals& claimed, int height, bool is_root) {
        if (!p) {
            fail("null child");
            return;
        }
        if (height == 0) {
            leaf(as_leaf(p), claimed, is_root);
            return;
        }
        const Branch& branch = as_branch(p);
        if (branch.n > kFanout || branch.n < (is_root ? 2 : kBranchMin)) {
            fail("branch of " + std::to_string(branch.n) + " children");
        }
        // The claim comes from the parent, or from the tree for the root; leaves are recounted
        // from their text, so stored counts are checked at every height.
        if (branch.sum() != claimed) {
            fail("branch totals differ from the sum of its children");
        }
        for (int i = 0; i < branch.n; ++i) {
            node(branch.kids[i], branch.totals(i), height - 1, false);
        }
        for (int i = branch.n; i < kFanout; ++i) {
            // A pointer left here would keep a dropped subtree alive.
            if (branch.kids[i]) {
                fail("child pointer past the end kept");
            }
        }
    }
};

} // namespace

std::string TextTree::check_invariants() const {
    Checker checker;
    checker.node(root_, totals_, height_, true);
    return checker.problem;
}

} // namespace pm::mle
