// Work on a big text cut into parts: raw input cut where both sides decode as the whole does,
// a range cut where no match crosses, the leaves of the parts joined.
#include "mle/split_text.h"

#include "base/utf8.h"
#include "mle/input_decoder.h"
#include "mle/leaf_builder.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace pm::mle {
namespace {

// A line end is looked for this far from where a cut should go.
constexpr std::size_t kLineSearch = 4096;

// The first place from `target` on where the input can be cut without changing what it decodes
// to: just after a line end or, with none near, before a byte that starts a character (or is
// ASCII) and is not the LF of a CR LF. Whatever the first side ends in, a CR or an unfinished
// sequence, decodes alone as it does before such a byte.
std::size_t cut_at_or_after(std::string_view in, std::size_t target) {
    const std::size_t window = std::min(kLineSearch, in.size() - target);
    if (const void* lf = std::memchr(in.data() + target, '\n', window)) {
        return static_cast<std::size_t>(static_cast<const char*>(lf) - in.data()) + 1;
    }
    for (std::size_t i = target; i < in.size(); ++i) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (!utf8::is_continuation(c) && !(c == '\n' && in[i - 1] == '\r')) {
            return i;
        }
    }
    return in.size();
}

// Copies ranges of internal bytes, given in increasing order, in one walk over the leaves.
class RangeCopier {
public:
    RangeCopier(const TextTree& tree, ByteCount from) : cursor_(tree, from) {}

    void copy(ByteCount from, ByteCount to, tree::LeafBuilder& out) {
        while (from < to) {
            const ByteCount start = cursor_.start().bytes;
            const std::string_view chunk = cursor_.chunk();
            const ByteCount end = start + static_cast<ByteCount>(chunk.size());
            if (from >= end) {
                if (!cursor_.next()) {
                    return;
                }
                continue;
            }
            const ByteCount upto = std::min(to, end);
            out.append(chunk.data() + (from - start), static_cast<std::size_t>(upto - from));
            from = upto;
        }
    }

private:
    ChunkCursor cursor_;
};

// Leaf blocks for a part that builds about `bytes` of new text, if the split wants blocks for it.
std::optional<tree::LeafBlocks> part_blocks(std::size_t bytes, const WorkSplit& split) {
    std::optional<tree::LeafBlocks> blocks;
    if (bytes >= split.block_part_bytes) {
        blocks.emplace(bytes);
    }
    return blocks;
}

// New leaves holding the text of [range.start, range.end), none for an empty range.
tree::Entries copied_leaves(const TextTree& tree, const ByteMatch& range) {
    if (range.start >= range.end) {
        return {};
    }
    tree::LeafBuilder builder;
    RangeCopier(tree, range.start).copy(range.start, range.end, builder);
    return std::move(builder).finish();
}

// How often a cut that a match crosses moves to that match's end before it is dropped.
constexpr int kCutMoves = 8;

// A match (of searcher.length() positions) that starts before `cut`, but not before `floor`,
// and ends after it, within `end`.
std::optional<ByteMatch> match_across(const Searcher& searcher, const TextTree& tree,
                                      const Location& cut, Ipt floor, ByteCount end) {
    Location at = tree.at_ipt(std::max(floor, cut.ipt - searcher.length() + 1));
    while (at.byte < cut.byte) {
        const std::optional<ByteMatch> match = searcher.first(tree, at.byte, cut.byte, end);
        if (!match || match->end > cut.byte) {
            return match;
        }
        at = tree.at_ipt(tree.at_byte(match->start).ipt + 1);
    }
    return std::nullopt;
}

// The cuts moved where no match crosses one: there one scan of the whole range, being no further
// than the cut, goes on from the cut as a scan of the next part starts, so the parts' matches
// are the whole's. A cut that a match crosses moves to the match's end, and goes when it has
// moved kCutMoves times (as in "aaaa" for "aa") or meets the next cut.
std::vector<Location> cuts_no_match_crosses(const Searcher& searcher, const TextTree& tree,
                                            const std::vector<Location>& cuts) {
    const Location& front = cuts.front();
    const Location& back = cuts.back();
    std::vector<Location> out{front};
    for (std::size_t k = 1; k + 1 < cuts.size(); ++k) {
        Location cut = cuts[k];
        for (int moves = 0; cut.byte > out.back().byte && cut.byte < back.byte; ++moves) {
            const std::optional<ByteMatch> across =
                match_across(searcher, tree, cut, front.ipt, back.byte);
            if (!across) {
                out.push_back(cut);
                break;
            }
            if (moves == kCutMoves) {
                break;
            }
            cut = tree.at_byte(across->end);
        }
    }
    out.push_back(back);
    return out;
}

} // namespace

tree::Entries join_runs(std::vector<tree::Entries>&& runs) {
    if (runs.size() == 1) {
        return std::move(runs.front());
    }
    std::size_t total = 0;
    for (const tree::Entries& run : runs) {
        total += run.size();
    }
    tree::Entries out;
    out.reserve(total + TextTree::kInsertRoom);
    // Only the leaves where two runs meet can be short, and each is evened out with its
    // neighbour as it comes: evening out the whole would move every leaf after each merge.
    auto even_out_last_two = [&out] {
        tree::Entries pair;
        pair.push_back(std::move(out[out.size() - 2]));
        pair.push_back(std::move(out.back()));
        out.resize(out.size() - 2);
        tree::even_out_leaves(pair);
        std::move(pair.begin(), pair.end(), std::back_inserter(out));
    };
    for (tree::Entries& run : runs) {
        for (tree::Entry& entry : run) {
            out.push_back(std::move(entry));
            if (out.size() >= 2 && out[out.size() - 2].totals.bytes < tree::kLeafMin) {
                even_out_last_two();
            }
        }
    }
    if (out.size() >= 2 && out.back().totals.bytes < tree::kLeafMin) {
        even_out_last_two();
    }
    return out;
}

std::string decode_to_leaves(std::string_view bytes, Workers& workers, tree::Entries& out) {
    const std::size_t parts = workers.split().parts_for(bytes.size());
    std::vector<std::size_t> cuts{0};
    for (std::size_t k = 1; k < parts; ++k) {
        const std::size_t target = std::max(cuts.back(), bytes.size() * k / parts);
        if (target == 0 || target >= bytes.size()) {
            continue;
        }
        const std::size_t cut = cut_at_or_after(bytes, target);
        if (cut > cuts.back() && cut < bytes.size()) {
            cuts.push_back(cut);
        }
    }
    cuts.push_back(bytes.size());
    std::vector<tree::Entries> runs(cuts.size() - 1);
    std::string raw_end;
    workers.run(runs.size(), [&](std::size_t k) {
        const std::string_view part = bytes.substr(cuts[k], cuts[k + 1] - cuts[k]);
        std::optional<tree::LeafBlocks> blocks = part_blocks(part.size(), workers.split());
        tree::LeafBuilder builder(blocks ? &*blocks : nullptr);
        std::string end = decode_input(part, builder);
        runs[k] = std::move(builder).finish();
        if (k + 1 == runs.size()) {
            raw_end = std::move(end);
        }
    });
    out = join_runs(std::move(runs));
    return raw_end;
}

ChangedText changed_text(const Searcher& searcher, const TextTree& tree,
                         const std::vector<Location>& cuts, std::string_view with,
                         Workers& workers) {
    const std::vector<Location> parts = cuts_no_match_crosses(searcher, tree, cuts);
    const ByteCount end = parts.back().byte;
    // Each part scans its matches and builds their new text as it finds them, from its first
    // match to the end of its last.
    std::vector<ChangedText> changed(parts.size() - 1);
    workers.run(changed.size(), [&](std::size_t k) {
        ChangedText part;
        std::optional<tree::LeafBlocks> blocks = part_blocks(
            static_cast<std::size_t>(parts[k + 1].byte - parts[k].byte), workers.split());
        tree::LeafBuilder builder(blocks ? &*blocks : nullptr);
        std::optional<RangeCopier> gaps;
        searcher.scan(tree, parts[k].byte, parts[k + 1].byte, end, [&](const ByteMatch& m) {
            if (gaps) {
                gaps->copy(part.span.end, m.start, builder);
            } else {
                gaps.emplace(tree, m.start);
                part.span.start = m.start;
            }
            builder.append(with);
            part.span.end = m.end;
            ++part.count;
            return true;
        });
        part.run = std::move(builder).finish();
        // Written once, at the end: the parts' results sit side by side in memory.
        changed[k] = std::move(part);
    });
    ChangedText all;
    for (const ChangedText& part : changed) {
        if (part.count > 0) {
            all.span.start = all.count > 0 ? all.span.start : part.span.start;
            all.span.end = part.span.end;
            all.count += part.count;
        }
    }
    if (all.count == 0) {
        return all;
    }
    // The unchanged text between the parts' matches: each part copies its own bytes of it, before
    // its first match and after its last.
    std::vector<tree::Entries> heads(changed.size());
    std::vector<tree::Entries> tails(changed.size());
    const auto copy_between = [&](std::size_t k) {
        const ChangedText& part = changed[k];
        const ByteCount lo = std::max(parts[k].byte, all.span.start);
        const ByteCount hi = std::min(parts[k + 1].byte, all.span.end);
        const ByteMatch head{lo, part.count > 0 ? part.span.start : hi};
        const ByteMatch tail{part.count > 0 ? part.span.end : hi, hi};
        heads[k] = copied_leaves(tree, head);
        tails[k] = copied_leaves(tree, tail);
    };
    ByteCount between = all.span.end - all.span.start;
    for (const ChangedText& part : changed) {
        between -= part.count > 0 ? part.span.end - part.span.start : 0;
    }
    // A few bytes between dense matches are copied here: waking the threads would take longer.
    if (workers.split().parts_for(static_cast<std::size_t>(between)) > 1) {
        workers.run(changed.size(), copy_between);
    } else {
        for (std::size_t k = 0; k < changed.size(); ++k) {
            copy_between(k);
        }
    }
    std::vector<tree::Entries> runs;
    runs.reserve(3 * changed.size());
    for (std::size_t k = 0; k < changed.size(); ++k) {
        for (tree::Entries* run : {&heads[k], &changed[k].run, &tails[k]}) {
            if (!run->empty()) {
                runs.push_back(std::move(*run));
            }
        }
    }
    all.run = join_runs(std::move(runs));
    return all;
}

} // namespace pm::mle
