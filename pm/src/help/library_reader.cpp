// The help library reader: lines, directives, blocks, inline markup, then cross-references.
#include "help/library_reader.h"

#include "base/utf8.h"
#include "pm/pmhelp.h"
#include "text/words.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace pm::help {

namespace {

// Each parsing step returns an optional of this: empty means go on, a value stops the reading and
// is passed up unchanged until read_help_library copies it into its outcome. Lines count from 1;
// for a fault inside a block it is the line the block started on.
struct Failure {
    ULONG code;
    std::size_t line;
    std::string reason;
};

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// What the reader trims a line of: the blanks of is_blank.
constexpr std::string_view kBlanks = " \t";

// A decimal panel id in 1..kMaxPanelId, digits only.
std::optional<PanelId> parse_id(std::string_view digits) {
    // Five digits are enough for 65535, so a longer run is refused before it is converted. Leading
    // zeros count towards the five: "00012" is panel 12, "000012" is refused.
    if (digits.empty() || digits.size() > 5)
        return std::nullopt;
    PanelId id = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // from_chars stops at the first character that is no digit, so "12a" converts to 12 but leaves
    // end short of the text and is refused here. Zero is refused because spans use a target of 0
    // for "no link".
    if (ec != std::errc{} || end != digits.data() + digits.size() || id == 0 || id > kMaxPanelId)
        return std::nullopt;
    return id;
}

// Turns a block's text (its lines joined by spaces) into spans: *emphasis*, {id link text},
// and backslash escapes. Runs of blanks become one space; a block neither starts nor ends with
// one.
class InlineParser {
public:
    using Links = std::vector<std::pair<PanelId, std::size_t>>;

    InlineParser(std::string_view text, std::size_t line) : text_(text), line_(line) {}

    // Text gathers in current_ and becomes a span whenever the style changes, so "a *b* c" gives
    // "a ", "b" in emphasis and " c". The position and style are not reset, so one parser serves
    // one block. After a failure the spans and links already added stay in the caller's vectors.
    std::optional<Failure> parse(std::vector<Span>& out, Links& links) {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            std::optional<Failure> f;
            if (c == '*')
                f = emphasis(out);
            else if (c == '{')
                f = link(out, links);
            else if (c == '}')
                f = fail("a '}' without its '{'");
            else
                f = character();
            if (f)
                return f;
        }
        if (style_ == Span::Style::Emphasis)
            return fail("an emphasis is not closed with '*'");
        flush(out);
        // Unescaped blanks have already collapsed to one, so removing one is enough. In "*a* " the
        // last span is nothing but that blank; it becomes empty and is dropped as well.
        if (!out.empty() && out.back().text.ends_with(' '))
            out.back().text.pop_back();
        if (!out.empty() && out.back().text.empty())
            out.pop_back();
        return std::nullopt;
    }

private:
    Failure fail(std::string reason) const { return {HMERR_LIB_SYNTAX, line_, std::move(reason)}; }

    // Serves the opening and the closing '*'. The text so far is flushed before the style flips,
    // because flush stamps it with the style still in force. In "**" the second star finds
    // current_ empty and fails.
    std::optional<Failure> emphasis(std::vector<Span>& out) {
        ++pos_;
        if (style_ == Span::Style::Emphasis && current_.empty())
            return fail("an emphasis holds no text");
        flush(out);
        style_ = style_ == Span::Style::Emphasis ? Span::Style::Plain : Span::Style::Emphasis;
        return std::nullopt;
    }

    // One character of text, an escape or a blank, at pos_.
    std::optional<Failure> character() {
        // Works byte by byte, which UTF-8 allows: the bytes of a multi-byte character are all 0x80
        // or above and never look like markup or a blank.
        char c = text_[pos_++];
        if (is_blank(c)) {
            // after_blank_ outlives a flush, so a run of blanks split by a '*' still counts as
            // one: "a * b*" gives "a " and then "b", not " b".
            if (!after_blank_)
                current_ += ' ';
            after_blank_ = true;
            return std::nullopt;
        }
        // The character after the backslash is taken literally, whatever it is. A backslash at the
        // end of a line inside a block therefore escapes the space that joins the next line; only
        // at the very end of the block is nothing left to escape.
        if (c == '\\') {
            if (pos_ == text_.size())
                return fail("a '\\' at the end of a block escapes nothing");
            c = text_[pos_++];
        }
        current_ += c;
        after_blank_ = false;
        return std::nullopt;
    }

    // "{12 see  this}" yields a Link span "see this" with target 12 and the pair (12, line_) in
    // links. Whether panel 12 exists cannot be told yet, since it may come later in the library;
    // Reader::check_references decides that. A span has a single style, so a link cannot also be
    // emphasis.
    std::optional<Failure> link(std::vector<Span>& out, Links& links) {
        if (style_ == Span::Style::Emphasis)
            return fail("a link inside an emphasis");
        flush(out);
        ++pos_; // '{'
        const std::size_t digits_start = pos_;
        while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9')
            ++pos_;
        const std::optional<PanelId> target =
            parse_id(text_.substr(digits_start, pos_ - digits_start));
        if (!target)
            return fail("a link must start with a panel id from 1 to 65535");
        if (pos_ == text_.size() || text_[pos_] != ' ')
            return fail("a link's panel id must be followed by a space and the link's text");
        ++pos_;
        // Pretends a blank came before, so further blanks between the id and the link's text are
        // swallowed.
        after_blank_ = true;
        // character() consumes an escape together with the character after it, so a "\}" goes into
        // the link's text and does not end this loop.
        while (pos_ < text_.size() && text_[pos_] != '}') {
            if (text_[pos_] == '{' || text_[pos_] == '*')
                return fail("a link's text may not hold '{' or '*' (escape them with '\\')");
            if (auto f = character())
                return f;
        }
        if (pos_ == text_.size())
            return fail("a link is not closed with '}'");
        ++pos_;
        if (current_.ends_with(' '))
            current_.pop_back();
        if (current_.empty())
            return fail("a link has no text");
        links.emplace_back(*target, line_);
        out.push_back({Span::Style::Link, std::move(current_), *target});
        // A moved-from string has unspecified contents, so it is cleared before the next span
        // gathers in it.
        current_.clear();
        // The link's own trailing blank is gone, so a blank after the '}' must count again: "{5 a
        // } b" keeps the space before "b".
        after_blank_ = false;
        return std::nullopt;
    }

    // Makes no span when no text has gathered, so neighbouring markup leaves no empty spans
    // behind.
    void flush(std::vector<Span>& out) {
        if (!current_.empty())
            out.push_back({style_, std::move(current_), 0});
        current_.clear();
    }

    std::string_view text_;
    std::size_t line_;
    std::size_t pos_ = 0;
    Span::Style style_ = Span::Style::Plain;
    std::string current_;
    bool after_blank_ = true; // a block starts as if after a blank: no leading space
};

// Reads one library line by line. take_line sorts each line into a directive, a contents line or
// panel text; panel text gathers in raw_ until close_block parses it and adds it to the newest
// panel. References are only recorded on the way and checked at the end. The state is never reset,
// so each source needs a new Reader, and take() belongs after a read() that returned no failure.
class Reader {
public:
    std::optional<Failure> read(std::string_view source) {
        // Comes before the check of the last line end, so that a foreign file is reported as not a
        // help library rather than as a cut one. It also strips a byte order mark from source, so
        // all later offsets count from behind it.
        if (auto f = check_header(source))
            return f;
        // Every line ends with a line end, the last one too: a library cut anywhere, even
        // inside a line that would read, is known to be cut.
        if (!source.ends_with('\n')) {
            const auto lines =
                static_cast<std::size_t>(std::count(source.begin(), source.end(), '\n'));
            return Failure{HMERR_LIB_TRUNCATED, lines + 1,
                           "the library's last line has no line end"};
        }
        std::size_t start = 0;
        while (start < source.size() && !ended_) {
            // The source is known to end with '\n', so this always finds one and end + 1 stays
            // within the source.
            const std::size_t end = source.find('\n', start);
            ++line_;
            std::string_view text = source.substr(start, end - start);
            // Accepts CR LF line ends. Only one '\r' is dropped; another one in the line fails
            // check_line as a control character.
            if (text.ends_with('\r'))
                text.remove_suffix(1);
            if (auto f = check_line(text))
                return f;
            // check_header has already matched the first line; as a directive it would be refused
            // as unknown.
            if (line_ > 1)
                if (auto f = take_line(text))
                    return f;
            start = end + 1;
        }
        if (!ended_)
            return Failure{HMERR_LIB_TRUNCATED, line_, "the library ends before its '.end' line"};
        // Only empty lines may follow '.end': even a space or a tab there is an error.
        if (source.substr(start).find_first_not_of("\r\n") != std::string_view::npos)
            return Failure{HMERR_LIB_SYNTAX, line_ + 1, "text after the '.end' line"};
        return check_references();
    }

    HelpLibrary take() {
        // Without a '.contents' line the contents become a flat list of the panels in file order.
        // A '.contents' with no entries is respected and leaves them empty.
        if (!seen_contents_)
            for (const Panel& p : library_.panels)
                library_.contents.push_back({0, p.id});
        library_.finish();
        return std::move(library_);
    }

private:
    Failure syntax(std::string reason) const {
        return {HMERR_LIB_SYNTAX, line_, std::move(reason)};
    }

    // The order of the tests picks the message. ".corvane-he" with no line end is a cut library,
    // ".corvane-help 2" is an unknown version, and anything else is no help library.
    std::optional<Failure> check_header(std::string_view& source) const {
        if (source.starts_with("\xEF\xBB\xBF"))
            source.remove_prefix(3);
        const std::string_view first = source.substr(0, source.find('\n'));
        const std::string_view line =
            first.ends_with('\r') ? first.substr(0, first.size() - 1) : first;
        if (line == kLibraryHeader)
            return std::nullopt;
        const std::string header = std::string(kLibraryHeader) + "\n";
        if (first.size() == source.size() && std::string_view(header).starts_with(source))
            return Failure{HMERR_LIB_TRUNCATED, 1, "the library ends inside its first line"};
        if (line.starts_with(".corvane-help "))
            return Failure{HMERR_LIB_NOT_HELP, 1,
                           "a help library of a version this reader does not know"};
        return Failure{HMERR_LIB_NOT_HELP, 1,
                       "not a help library: the first line is not '.corvane-help 1'"};
    }

    std::optional<Failure> check_line(std::string_view text) const {
        if (text.size() > kMaxLineBytes)
            return Failure{HMERR_LIB_LIMIT, line_, "a line longer than 16 KiB"};
        if (!utf8::is_valid(text))
            return Failure{HMERR_LIB_ENCODING, line_, "a line that is not valid UTF-8"};
        // char may be signed, and then the bytes of non-ASCII characters would be negative and
        // pass for control characters; hence the cast.
        for (const char c : text)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
                return Failure{HMERR_LIB_ENCODING, line_, "a control character in a line"};
        return std::nullopt;
    }

    // Only a '.' in the first column makes a directive; an indented one is ordinary text. The test
    // for blank lines must stay ahead of the others: panel_text looks at the first character and
    // relies on there being one.
    std::optional<Failure> take_line(std::string_view text) {
        if (!text.empty() && text.front() == '.')
            return directive(text);
        if (trimmed(text, kBlanks).empty())
            return close_block();
        if (section_ == Section::Contents)
            return contents_entry(text);
        if (section_ != Section::Panel)
            return syntax("text outside a panel");
        return panel_text(text);
    }

    std::optional<Failure> directive(std::string_view text) {
        // The open block belongs to the panel before this line, so it must be stored before
        // '.panel' adds another panel. This also stores the library's last block, since '.end' is
        // a directive too.
        if (auto f = close_block())
            return f;
        const std::size_t space = text.find(' ');
        const std::string_view name = text.substr(0, space);
        const std::string_view arg = space == std::string_view::npos
                                         ? std::string_view{}
                                         : trimmed(text.substr(space + 1), kBlanks);
        if (name == ".panel")
            return panel(arg);
        if (name == ".title")
            return title(arg);
        if (name == ".index")
            return index_entry(arg);
        if (name == ".h")
            return heading(arg);
        if (name == ".contents")
            return contents(arg);
        if (name == ".end") {
            if (!arg.empty())
                return syntax("'.end' takes nothing after it");
            ended_ = true;
            return std::nullopt;
        }
        return syntax("an unknown directive (a text line that starts with '.' is written '\\.')");
    }

    std::optional<Failure> title(std::string_view arg) {
        // An empty title is refused below, so a title that is not empty means '.title' has been
        // seen.
        if (section_ != Section::Preamble || !library_.title.empty())
            return syntax("'.title' comes once, before the first panel");
        if (arg.empty())
            return syntax("'.title' needs the library's title");
        library_.title = arg;
        return std::nullopt;
    }

    std::optional<Failure> panel(std::string_view arg) {
        const std::size_t space = arg.find(' ');
        const std::optional<PanelId> id = parse_id(arg.substr(0, space));
        if (!id)
            return syntax("'.panel' needs an id from 1 to 65535 and a title");
        const std::string_view panel_title = space == std::string_view::npos
                                                 ? std::string_view{}
                                                 : trimmed(arg.substr(space), kBlanks);
        if (panel_title.empty())
            return syntax("'.panel' needs a title after its id");
        // The insertion both tests for a duplicate and records the id for check_references.
        if (!ids_.insert(*id).second)
            return Failure{HMERR_LIB_DUPLICATE_PANEL, line_,
                           "a second panel " + std::to_string(*id)};
        if (library_.panels.size() == kMaxPanels)
            return Failure{HMERR_LIB_LIMIT, line_, "more than 8192 panels"};
        library_.panels.push_back({*id, std::string(panel_title), {}});
        // Set only after the panel is added, so Section::Panel guarantees that panels.back()
        // exists; index_entry and close_block depend on it. A '.panel' may also follow the
        // contents and ends that section.
        section_ = Section::Panel;
        return std::nullopt;
    }

    // A directive that belongs inside a panel and needs a text: whether it has both.
    std::optional<Failure> in_panel_with_text(std::string_view directive,
                                              std::string_view arg) const {
        if (section_ != Section::Panel)
            return syntax("'" + std::string(directive) + "' belongs inside a panel");
        if (arg.empty())
            return syntax("'" + std::string(directive) + "' needs a text after it");
        return std::nullopt;
    }

    std::optional<Failure> index_entry(std::string_view arg) {
        if (auto f = in_panel_with_text(".index", arg))
            return f;
        if (library_.index.size() == kMaxIndexEntries)
            return Failure{HMERR_LIB_LIMIT, line_, "more than 65536 index entries"};
        library_.index.push_back({std::string(arg), library_.panels.back().id});
        return std::nullopt;
    }

    std::optional<Failure> heading(std::string_view arg) {
        if (auto f = in_panel_with_text(".h", arg))
            return f;
        // Opened and closed at once, so a heading is a single line and the text line after it
        // starts a new block.
        open(Block::Kind::Heading, arg);
        return close_block();
    }

    std::optional<Failure> contents(std::string_view arg) {
        if (!arg.empty())
            return syntax("'.contents' takes nothing after it");
        if (seen_contents_)
            return syntax("a second '.contents'");
        seen_contents_ = true;
        section_ = Section::Contents;
        return std::nullopt;
    }

    std::optional<Failure> contents_entry(std::string_view text) {
        std::size_t spaces = 0;
        while (spaces < text.size() && text[spaces] == ' ')
            ++spaces;
        const int depth = static_cast<int>(spaces / 2);
        if (spaces % 2 != 0 || (spaces < text.size() && text[spaces] == '\t'))
            return syntax("a contents line is indented by two spaces per level");
        // The first contents line must have depth 0. After a line of depth 0, two spaces (depth 1)
        // are accepted and four (depth 2) are refused; going back up may skip levels.
        const int deepest = library_.contents.empty() ? 0 : library_.contents.back().depth + 1;
        if (depth > deepest)
            return syntax("a contents line more than one level deeper than the line before it");
        if (depth >= kMaxContentsDepth)
            return Failure{HMERR_LIB_LIMIT, line_, "contents deeper than 8 levels"};
        const std::optional<PanelId> id = parse_id(trimmed(text.substr(spaces), kBlanks));
        if (!id)
            return syntax("a contents line holds one panel id from 1 to 65535");
        if (library_.contents.size() == kMaxContentsEntries)
            return Failure{HMERR_LIB_LIMIT, line_, "more than 65536 contents lines"};
        library_.contents.push_back({depth, *id});
        // The contents may stand before the panels they name, so the id is only noted here, with
        // its own line for the message.
        references_.emplace_back(*id, line_);
        return std::nullopt;
    }

    std::optional<Failure> panel_text(std::string_view text) {
        if (text.starts_with("- "))
            return start_block(Block::Kind::ListItem, text.substr(2));
        // An indented line continues an open list item, an unindented one an open paragraph. Any
        // other pairing starts a paragraph, so an unindented line after a list item leaves the
        // list, and an indented line after a paragraph begins a new one.
        const bool continues = is_blank(text.front())
                                   ? open_kind_ == Block::Kind::ListItem && block_open_
                                   : open_kind_ == Block::Kind::Paragraph && block_open_;
        if (continues) {
            raw_ += ' ';
            raw_ += trimmed(text, kBlanks);
            return std::nullopt;
        }
        return start_block(Block::Kind::Paragraph, text);
    }

    std::optional<Failure> start_block(Block::Kind kind, std::string_view text) {
        // open() overwrites raw_, so the block before must be parsed and stored first.
        if (auto f = close_block())
            return f;
        open(kind, trimmed(text, kBlanks));
        return std::nullopt;
    }

    void open(Block::Kind kind, std::string_view text) {
        block_open_ = true;
        open_kind_ = kind;
        open_line_ = line_;
        raw_ = text;
    }

    // Does nothing when no block is open, so blank lines and directives can call it freely. The
    // inline markup is parsed only here, over the joined lines, which lets an emphasis or a link
    // run across a line end.
    std::optional<Failure> close_block() {
        if (!block_open_)
            return std::nullopt;
        block_open_ = false;
        Block block{open_kind_, {}};
        if (auto f = InlineParser(raw_, open_line_).parse(block.spans, references_))
            return f;
        if (block.spans.empty())
            return Failure{HMERR_LIB_SYNTAX, open_line_, "a list item or heading without text"};
        library_.panels.back().blocks.push_back(std::move(block));
        return std::nullopt;
    }

    // Reports the first unknown id in the order the references were recorded, which for links is
    // the order their blocks were closed in.
    std::optional<Failure> check_references() const {
        for (const auto& [id, line] : references_)
            if (!ids_.contains(id))
                return Failure{HMERR_LIB_UNKNOWN_PANEL, line,
                               "panel " + std::to_string(id) + " does not exist"};
        return std::nullopt;
    }

    enum class Section : std::uint8_t { Preamble, Panel, Contents };

    HelpLibrary library_;
    std::set<PanelId> ids_;
    InlineParser::Links references_; // links and contents: id, line
    Section section_ = Section::Preamble;
    std::size_t line_ = 0;
    bool ended_ = false;
    bool seen_contents_ = false;
    bool block_open_ = false;
    // Has a meaning only while block_open_ is true; it keeps the last block's kind after that, so
    // test both together, as panel_text does.
    Block::Kind open_kind_ = Block::Kind::Paragraph;
    std::size_t open_line_ = 0;
    std::string raw_; // the open block's text so far, its lines joined by spaces
};

} // namespace

ReadOutcome read_help_library(std::string_view source) {
    if (source.size() > kMaxLibraryBytes)
        return {HMERR_LIB_TOO_LARGE, 0, "a help library is at most 8 MiB", std::nullopt};
    Reader reader;
    if (std::optional<Failure> f = reader.read(source))
        return {f->code, f->line, std::move(f->reason), std::nullopt};
    return {0, 0, {}, reader.take()};
}

} // namespace pm::help
