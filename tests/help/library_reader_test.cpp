// The help library reader: a good library read whole, and every kind of fault as a clear code.
#include "help/library_reader.h"

#include "pm/pmhelp.h"

#include <gtest/gtest.h>

#include <string>

namespace pm::help {
namespace {

using Kind = Block::Kind;
using Style = Span::Style;

// Feeds library texts to read_help_library and checks both outcomes: code 0 with a filled library,
// or an error code with a line, a reason and no library. The good text below serves several tests,
// which read it as it stands, give it other line ends, or cut it short. Faulty bodies are put
// behind a valid header, and texts beyond the size limits are generated. Expected spans, index
// entries and line numbers follow the exact wording of these texts, so the two must be changed
// together.
const std::string kGood = R"(.corvane-help 1
.title Sample help

.panel 20 Slots
.index slots
.index Clipboard slots
.h What a slot is
Ten *slots* hold ten
clipboards; see {30 the modes} and \{braces\}.
- Ctrl-1 to Ctrl-0
  switch slots
- a click on the status line

\.dot at the start
.panel 30 Merge modes
.index modes
Normal replaces the text.
.contents
20
  30
.end
)";

TEST(HelpLibraryReader, ReadsPanelsBlocksSpansIndexAndContents) {
    const ReadOutcome out = read_help_library(kGood);
    // Fatal, because the library is dereferenced next and is empty after a failed read.
    ASSERT_EQ(out.code, 0u) << out.line << ": " << out.reason;
    const HelpLibrary& lib = *out.library;
    EXPECT_EQ(lib.title, "Sample help");
    ASSERT_EQ(lib.panels.size(), 2u);
    const Panel* slots = lib.find(20);
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(slots->title, "Slots");
    // Source lines of one paragraph or list item are joined by a single space, so "hold ten" and
    // "clipboards; see" end up in one span. Escaped braces become plain text in the span around
    // them, and an escaped dot lets a line begin with a dot without being read as a directive.
    // Spans that are not links carry panel 0.
    const std::vector<Block> expected{
        {Kind::Heading, {{Style::Plain, "What a slot is", 0}}},
        {Kind::Paragraph,
         {{Style::Plain, "Ten ", 0},
          {Style::Emphasis, "slots", 0},
          {Style::Plain, " hold ten clipboards; see ", 0},
          {Style::Link, "the modes", 30},
          {Style::Plain, " and {braces}.", 0}}},
        {Kind::ListItem, {{Style::Plain, "Ctrl-1 to Ctrl-0 switch slots", 0}}},
        {Kind::ListItem, {{Style::Plain, "a click on the status line", 0}}},
        {Kind::Paragraph, {{Style::Plain, ".dot at the start", 0}}},
    };
    EXPECT_EQ(slots->blocks, expected);
    EXPECT_EQ(lib.find(99), nullptr);

    // The index is sorted case-blind, whatever order the panels gave it in.
    ASSERT_EQ(lib.index.size(), 3u);
    EXPECT_EQ(lib.index[0].term, "Clipboard slots");
    EXPECT_EQ(lib.index[1].term, "modes");
    EXPECT_EQ(lib.index[1].panel, 30u);
    EXPECT_EQ(lib.index[2].term, "slots");
    ASSERT_EQ(lib.contents.size(), 2u);
    EXPECT_EQ(lib.contents[1].depth, 1);
    EXPECT_EQ(lib.contents[1].panel, 30u);
}

TEST(HelpLibraryReader, CrLfLineEndsAndAByteOrderMarkReadTheSame) {
    std::string crlf = "\xEF\xBB\xBF";
    // Puts a CR before each LF. The sample has paragraphs and list items that run over a line end,
    // so a CR left in the text would show up when the blocks are compared.
    for (const char c : kGood) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    const ReadOutcome out = read_help_library(crlf);
    ASSERT_EQ(out.code, 0u) << out.line << ": " << out.reason;
    EXPECT_EQ(out.library->find(20)->blocks, read_help_library(kGood).library->find(20)->blocks);
}

TEST(HelpLibraryReader, WithoutContentsEveryPanelIsAtTheTopInItsOrder) {
    // The ids run downwards, so that file order can be told from numeric order: 9 must stay ahead
    // of 3.
    const ReadOutcome out = read_help_library(".corvane-help 1\n.panel 9 A\n.panel 3 B\n.end\n");
    ASSERT_EQ(out.code, 0u) << out.reason;
    ASSERT_EQ(out.library->contents.size(), 2u);
    EXPECT_EQ(out.library->contents[0].panel, 9u);
    EXPECT_EQ(out.library->contents[1].panel, 3u);
    EXPECT_EQ(out.library->contents[1].depth, 0);
}

struct Fault {
    const char* what;
    std::string body; // the lines after the header
    ULONG code;
    std::size_t line;
};

TEST(HelpLibraryReader, EachFaultGivesItsCodeAndLine) {
    // One byte over the limit, the shortest line that must be refused.
    const std::string long_line(kMaxLineBytes + 1, 'a');
    const Fault faults[] = {
        {"no end line", ".panel 1 A\ntext\n", HMERR_LIB_TRUNCATED, 3},
        {"text after the end", ".panel 1 A\n.end\nmore\n", HMERR_LIB_SYNTAX, 4},
        {"invalid UTF-8", ".panel 1 A\nbad \xC3(\n.end\n", HMERR_LIB_ENCODING, 3},
        {"a control byte", ".panel 1 A\nnul \x01 here\n.end\n", HMERR_LIB_ENCODING, 3},
        {"a lone CR inside a line", ".panel 1 A\nx\ry\n.end\n", HMERR_LIB_ENCODING, 3},
        {"an unknown directive", ".panel 1 A\n.bold x\n.end\n", HMERR_LIB_SYNTAX, 3},
        {"text before any panel", "hello\n.end\n", HMERR_LIB_SYNTAX, 2},
        {"an index outside a panel", ".index x\n.end\n", HMERR_LIB_SYNTAX, 2},
        {"panel id 0", ".panel 0 A\n.end\n", HMERR_LIB_SYNTAX, 2},
        {"panel id too large", ".panel 65536 A\n.end\n", HMERR_LIB_SYNTAX, 2},
        {"panel id not a number", ".panel +12 A\n.end\n", HMERR_LIB_SYNTAX, 2},
        {"a panel without a title", ".panel 12\n.end\n", HMERR_LIB_SYNTAX, 2},
        {"the same panel twice", ".panel 1 A\n.panel 1 B\n.end\n", HMERR_LIB_DUPLICATE_PANEL, 3},
        {"a link to no panel", ".panel 1 A\nsee\n{2 there}\n.end\n", HMERR_LIB_UNKNOWN_PANEL, 3},
        {"contents naming no panel", ".panel 1 A\n.contents\n1\n  7\n.end\n",
         HMERR_LIB_UNKNOWN_PANEL, 5},
        {"an open emphasis", ".panel 1 A\nsome *text\n.end\n", HMERR_LIB_SYNTAX, 3},
        {"an empty emphasis", ".panel 1 A\nsome ** text\n.end\n", HMERR_LIB_SYNTAX, 3},
        {"an open link", ".panel 1 A\n{1 text\n.end\n", HMERR_LIB_SYNTAX, 3},
        {"a link without text", ".panel 1 A\n{1 }\n.end\n", HMERR_LIB_SYNTAX, 3},
        {"a link without an id", ".panel 1 A\n{text}\n.end\n", HMERR_LIB_SYNTAX, 3},
        {"a stray closing brace", ".panel 1 A\na } b\n.end\n", HMERR_LIB_SYNTAX, 3},
        {"an empty list item", ".panel 1 A\n- \n.end\n", HMERR_LIB_SYNTAX, 3},
        {"an escape at the end", ".panel 1 A\nback\\\n.end\n", HMERR_LIB_SYNTAX, 3},
        {"contents jumping two levels", ".panel 1 A\n.contents\n1\n    1\n.end\n", HMERR_LIB_SYNTAX,
         5},
        {"contents starting indented", ".panel 1 A\n.contents\n  1\n.end\n", HMERR_LIB_SYNTAX, 4},
        {"contents with an odd indent", ".panel 1 A\n.contents\n1\n 1\n.end\n", HMERR_LIB_SYNTAX,
         5},
        {"a second contents", ".panel 1 A\n.contents\n.contents\n.end\n", HMERR_LIB_SYNTAX, 4},
        {"a title after a panel", ".panel 1 A\n.title T\n.end\n", HMERR_LIB_SYNTAX, 3},
        {"a line too long", ".panel 1 A\n" + long_line + "\n.end\n", HMERR_LIB_LIMIT, 3},
    };
    for (const Fault& f : faults) {
        const ReadOutcome out = read_help_library(std::string(kLibraryHeader) + "\n" + f.body);
        EXPECT_EQ(out.code, f.code) << f.what << ": " << out.reason;
        EXPECT_EQ(out.line, f.line) << f.what;
        EXPECT_FALSE(out.library.has_value()) << f.what;
        EXPECT_FALSE(out.reason.empty()) << f.what;
    }
}

TEST(HelpLibraryReader, WhatIsNotAHelpLibraryOfThisVersionIsRefused) {
    EXPECT_EQ(read_help_library("").code, HMERR_LIB_TRUNCATED);
    // A text that stops within the header counts as cut short, whereas one that departs from the
    // header, such as the PNG signature below or another version number, is not a help library.
    EXPECT_EQ(read_help_library(".corvane-he").code, HMERR_LIB_TRUNCATED);
    EXPECT_EQ(read_help_library("\x89PNG\r\n\x1A\n").code, HMERR_LIB_NOT_HELP);
    EXPECT_EQ(read_help_library(".corvane-help 2\n.end\n").code, HMERR_LIB_NOT_HELP);
    // These dots do not form a header either, so the expected code also shows that the size is
    // checked before the content.
    EXPECT_EQ(read_help_library(std::string(kMaxLibraryBytes + 1, '.')).code, HMERR_LIB_TOO_LARGE);
}

TEST(HelpLibraryReader, EveryTruncationOfAGoodLibraryIsRefused) {
    // The longest cut tried ends in ".en". Dropping just the final newline would leave the end
    // line whole, so that length is left out.
    for (std::size_t n = 0; n + 1 < kGood.size(); ++n) {
        const ReadOutcome out = read_help_library(std::string_view(kGood).substr(0, n));
        EXPECT_NE(out.code, 0u) << "cut after " << n << " bytes";
        // Everything cut before the end line is reported as cut, not as some other fault.
        if (n < kGood.rfind(".end")) {
            EXPECT_EQ(out.code, HMERR_LIB_TRUNCATED)
                << "cut after " << n << " bytes: " << out.reason;
        }
    }
}

TEST(HelpLibraryReader, TooManyPanelsIsALimitNotAnExhaustion) {
    std::string big(kLibraryHeader);
    big += '\n';
    // The ids are all different, so that the limit is reached without a duplicate being reported
    // first.
    for (std::size_t id = 1; id <= kMaxPanels + 1; ++id)
        big += ".panel " + std::to_string(id) + " P\n";
    big += ".end\n";
    const ReadOutcome out = read_help_library(big);
    EXPECT_EQ(out.code, HMERR_LIB_LIMIT);
    EXPECT_EQ(out.line, kMaxPanels + 2);
}

} // namespace
} // namespace pm::help
