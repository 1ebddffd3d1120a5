// Leaf building and the leaf and branch grouping shared by the tree's edits.
#include "mle/leaf_builder.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>

namespace pm::mle::tree {
namespace {

// Two neighbouring leaves that together fit in one become one; otherwise they share the text
// evenly, both then being longer than kLeafMin.
void merge_or_share(Entries& run, std::size_t a) {
    const std::string joined =
        std::string(as_leaf(run[a].node).text()).append(as_leaf(run[a + 1].node).text());
    if (static_cast<ByteCount>(joined.size()) <= kLeafMax) {
        run[a] = make_leaf(joined);
        run.erase(run.begin() + static_cast<std::ptrdiff_t>(a) + 1);
        return;
    }
    const std::size_t cut = utf8::boundary_at_or_before(joined, joined.size() / 2);
    run[a] = make_leaf(std::string_view(joined).substr(0, cut));
    run[a + 1] = make_leaf(std::string_view(joined).substr(cut));
}

} // namespace

// Replaces the whole text and leaves stale bytes past size_. Room is the caller's duty here as in
// the other edits: the assert is compiled out under NDEBUG.
void Leaf::assign(std::string_view text) {
    assert(text.size() <= bytes_.size());
    std::memcpy(bytes_.data(), text.data(), text.size());
    size_ = static_cast<std::uint32_t>(text.size());
}

void Leaf::append(std::string_view text) {
    assert(size_ + text.size() <= bytes_.size());
    std::memcpy(bytes_.data() + size_, text.data(), text.size());
    size_ += static_cast<std::uint32_t>(text.size());
}

void Leaf::insert(std::size_t at, std::string_view text) {
    assert(at <= size_ && size_ + text.size() <= bytes_.size());
    char* place = bytes_.data() + at;
    // The tail moves first, by memmove because its old and new places can overlap: with 10 bytes,
    // inserting 3 at 4 moves 6 bytes from 4 to 7. `text` must not view this leaf, whose bytes have
    // shifted by the time it is copied.
    std::memmove(place + text.size(), place, size_ - at);
    std::memcpy(place, text.data(), text.size());
    size_ += static_cast<std::uint32_t>(text.size());
}

void Leaf::erase(std::size_t at, std::size_t n) {
    assert(at + n <= size_);
    char* place = bytes_.data() + at;
    // With 10 bytes, erasing 3 at 4 moves the 3 bytes from 7 down to 4.
    std::memmove(place, place + n, size_ - at - n);
    size_ -= static_cast<std::uint32_t>(n);
}

void Leaf::prefetch(std::size_t from, std::size_t to) const {
    constexpr std::uintptr_t kLine = 64;
    const auto end = reinterpret_cast<std::uintptr_t>(bytes_.data() + to);
    // Starts at the cache line that holds `from`: addresses 100 to 200 touch the lines at 64, 128
    // and 192. The 1 asks for them ready to be written.
    for (auto line = reinterpret_cast<std::uintptr_t>(bytes_.data() + from) & ~(kLine - 1);
         line < end; line += kLine) {
        __builtin_prefetch(reinterpret_cast<const char*>(line), 1);
    }
    __builtin_prefetch(&size_, 1);
}

Entry make_leaf(std::string_view text) {
    return {make_node<Leaf>(text), scan::count(text)};
}

void even_out_leaves(Entries& run) {
    for (std::size_t i = 0; run.size() > 1 && i < run.size();) {
        if (run[i].totals.bytes >= kLeafMin) {
            ++i;
            continue;
        }
        // A short leaf pairs with its right neighbour, the last one with its left.
        const std::size_t a = i + 1 < run.size() ? i : i - 1;
        merge_or_share(run, a);
        // Looks at the same place again, as two short leaves may merge into one that is still
        // short.
        i = a;
    }
}

Entries group_into_branches(Entries&& items) {
    const std::size_t m = items.size();
    const std::size_t groups = (m + kFanout - 1) / kFanout;
    Entries out;
    out.reserve(groups);
    std::size_t next = 0;
    for (std::size_t g = 0; g < groups; ++g) {
        // Spreads the remainder over the first groups, so sizes differ by at most one: 10 items in
        // 3 groups go 4, 3, 3. No items make no groups, and this division is never reached.
        const std::size_t take = m / groups + (g < m % groups ? 1 : 0);
        auto branch = make_node<Branch>();
        for (std::size_t k = 0; k < take; ++k, ++next) {
            branch->set(branch->n++, std::move(items[next].node), items[next].totals);
        }
        // Summed before the move below empties `branch`.
        const Totals totals = branch->sum();
        out.push_back({std::move(branch), totals});
    }
    assert(next == m);
    return out;
}

void LeafBuilder::append(const char* p, std::size_t n) {
    while (n > 0) {
        const std::size_t room =
            static_cast<std::size_t>(kLeafFill) - (current_ ? current_->size() : 0);
        // Cuts only between code points. When the leaf has no room for the next one, take is 0 and
        // the flush below makes way for it.
        const std::size_t take =
            n <= room ? n : utf8::boundary_at_or_before(std::string_view(p, n), room);
        add({p, take});
        p += take;
        n -= take;
        // A full leaf is flushed only once more text waits, so the last one stays open for the
        // next append or for finish.
        if (n > 0) {
            flush();
        }
    }
}

void LeafBuilder::add(std::string_view text) {
    if (current_) {
        current_->append(text);
    } else {
        current_ = blocks_ ? blocks_->make_leaf(text) : make_node<Leaf>(text);
    }
}

void LeafBuilder::flush() {
    // Counted once per leaf, while current_ still holds it.
    const Totals totals = scan::count(current_->text());
    leaves_.push_back({std::move(current_), totals});
}

Entries LeafBuilder::finish() && {
    if (current_) {
        flush();
    }
    even_out_leaves(leaves_);
    return std::move(leaves_);
}

} // namespace pm::mle::tree
