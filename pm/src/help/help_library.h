// A help library as the help window uses it: panels of text blocks, the index and the contents.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pm::help {

using PanelId = std::uint32_t;

// A piece of a text block in one style. A link's text goes to panel `target`.
struct Span {
    enum class Style : std::uint8_t { Plain, Emphasis, Link };
    Style style = Style::Plain;
    std::string text;
    PanelId target = 0;

    bool operator==(const Span&) const = default;
};

// A paragraph, a heading or one item of a bulleted list.
struct Block {
    enum class Kind : std::uint8_t { Paragraph, Heading, ListItem };
    Kind kind = Kind::Paragraph;
    std::vector<Span> spans;

    bool operator==(const Block&) const = default;
};

struct Panel {
    PanelId id = 0;
    std::string title;
    std::vector<Block> blocks;
};

// One line of the index: a term and the panel it leads to.
struct IndexEntry {
    std::string term;
    PanelId panel = 0;
};

// One line of the contents tree, in reading order; depth 0 is the top level, and each entry
// is at most one level deeper than the one before it.
struct ContentsEntry {
    int depth = 0;
    PanelId panel = 0;
};

class HelpLibrary {
public:
    std::string title;
    std::vector<Panel> panels;     // in the order the library gives them
    std::vector<IndexEntry> index; // sorted case-blind by term
    std::vector<ContentsEntry> contents;

    // The panel with that id, or nullptr.
    const Panel* find(PanelId id) const;
    // Adds the panels and index of `other` with every id (and link) moved up by `offset`, so
    // that two libraries can share one window; the contents stay this library's own.
    void append(const HelpLibrary& other, PanelId offset);
    // Rebuilds the id lookup and sorts the index; the reader calls it once at the end.
    void finish();

private:
    std::map<PanelId, std::size_t> by_id_;
};

// The index entry that type-ahead `prefix` selects: the first whose term starts with it,
// case-blind; index.size() when none does.
std::size_t index_match(const std::vector<IndexEntry>& index, std::string_view prefix);

// The panels whose title or text contains `query` (case-blind), in library order. An empty
// query finds nothing.
std::vector<PanelId> search_panels(const HelpLibrary& library, std::string_view query);

// The text of a block without its styles.
std::string plain_text(const Block& block);

} // namespace pm::help
