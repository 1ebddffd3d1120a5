// Lookups in a help library: panels by id, index type-ahead and case-blind search.
#include "help/help_library.h"

#include "base/utf8.h"
#include "text/case_fold.h"

#include <algorithm>

namespace pm::help {

namespace {

// The text folded code point by code point, so that comparisons and searches are case-blind.
std::u32string folded(std::string_view text) {
    std::u32string out;
    // The byte count is enough room, as a code point takes at least one byte.
    out.reserve(text.size());
    while (!text.empty()) {
        const utf8::Decoded d = utf8::decode(text);
        out.push_back(text::fold_case(d.code_point));
        text.remove_prefix(d.length);
    }
    return out;
}

// An empty needle would match every text, which is why search_panels returns early for one.
bool contains_folded(std::string_view text, const std::u32string& needle) {
    return folded(text).find(needle) != std::u32string::npos;
}

} // namespace

const Panel* HelpLibrary::find(PanelId id) const {
    const auto it = by_id_.find(id);
    // The map holds positions in `panels`, so finish must run again after panels are added,
    // removed or reordered.
    return it == by_id_.end() ? nullptr : &panels[it->second];
}

// `other` must be a different library, since its panels are walked while this one's list grows.
// With offset 1000, panel 5 linking to 7 becomes 1005 linking to 1007.
void HelpLibrary::append(const HelpLibrary& other, PanelId offset) {
    for (Panel panel : other.panels) {
        panel.id += offset;
        for (Block& block : panel.blocks)
            for (Span& span : block.spans)
                if (span.style == Span::Style::Link)
                    span.target += offset;
        panels.push_back(std::move(panel));
    }
    for (const IndexEntry& entry : other.index)
        index.push_back({entry.term, entry.panel + offset});
    // The new panels are not in the lookup yet, and the new terms stand unsorted at the end.
    finish();
}

void HelpLibrary::finish() {
    by_id_.clear();
    // emplace does not overwrite, so the first panel with a given id wins.
    for (std::size_t i = 0; i < panels.size(); ++i)
        by_id_.emplace(panels[i].id, i);
    // Stable, so terms that differ only in case keep the order in which they were added.
    std::stable_sort(index.begin(), index.end(), [](const IndexEntry& a, const IndexEntry& b) {
        return folded(a.term) < folded(b.term);
    });
}

// An empty prefix selects entry 0. For Copy, Cut and Paste, "cu" gives 1 and "x" gives 3.
std::size_t index_match(const std::vector<IndexEntry>& index, std::string_view prefix) {
    const std::u32string wanted = folded(prefix);
    for (std::size_t i = 0; i < index.size(); ++i)
        if (folded(index[i].term).starts_with(wanted))
            return i;
    return index.size();
}

std::vector<PanelId> search_panels(const HelpLibrary& library, std::string_view query) {
    std::vector<PanelId> found;
    const std::u32string needle = folded(query);
    if (needle.empty())
        return found;
    for (const Panel& panel : library.panels) {
        const bool hit = contains_folded(panel.title, needle) ||
                         std::any_of(panel.blocks.begin(), panel.blocks.end(), [&](const Block& b) {
                             // Each block is searched as a whole: a match may run across styles
                             // but not from one block into the next.
                             return contains_folded(plain_text(b), needle);
                         });
        if (hit)
            found.push_back(panel.id);
    }
    return found;
}

std::string plain_text(const Block& block) {
    std::string text;
    // Joined without separators, so a word that changes style midway stays one word.
    for (const Span& span : block.spans)
        text += span.text;
    return text;
}

} // namespace pm::help
