// Help libraries of any bytes: the reader gives a library exactly when it reports no fault, and
// what it gives holds together: ids in range and unique, every link and contents line naming a
// panel, the contents tree well formed, the index sorted, no empty span.
#include "help/library_reader.h"

#include "fuzz_check.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string_view>

namespace {

using namespace pm::help;
using fuzz::require;

void check_library(const HelpLibrary& lib) {
    std::set<PanelId> ids;
    for (const Panel& panel : lib.panels) {
        require(panel.id >= 1 && panel.id <= kMaxPanelId, "a panel id is in range");
        require(ids.insert(panel.id).second, "panel ids are unique");
        require(lib.find(panel.id) == &panel, "a panel is found by its id");
        require(!panel.title.empty(), "a panel has a title");
    }
    for (const Panel& panel : lib.panels)
        for (const Block& block : panel.blocks) {
            require(!block.spans.empty(), "a block holds text");
            for (const Span& span : block.spans) {
                require(!span.text.empty(), "a span holds text");
                require(span.style != Span::Style::Link || ids.contains(span.target),
                        "a link leads to a panel");
            }
        }
    int depth = -1;
    for (const ContentsEntry& entry : lib.contents) {
        require(entry.depth >= 0 && entry.depth <= depth + 1 && entry.depth < kMaxContentsDepth,
                "a contents line is at most one level deeper than the one before");
        require(ids.contains(entry.panel), "a contents line names a panel");
        depth = entry.depth;
    }
    for (std::size_t i = 0; i < lib.index.size(); ++i) {
        require(ids.contains(lib.index[i].panel), "an index entry leads to a panel");
        require(index_match(lib.index, lib.index[i].term) <= i,
                "type-ahead of a term finds it or an entry sorted before it");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    const ReadOutcome out = read_help_library(source);
    require((out.code == 0) == out.library.has_value(), "a library comes exactly without a fault");
    if (out.library) {
        check_library(*out.library);
        return 0;
    }
    require(!out.reason.empty(), "a fault says what it is");
    require(out.line <=
                static_cast<std::size_t>(std::count(source.begin(), source.end(), '\n')) + 1,
            "a fault's line lies in the library");
    return 0;
}
