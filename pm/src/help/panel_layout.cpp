// Panel layout: words placed greedily line by line, runs of one font and link kept together.
#include "help/panel_layout.h"

#include "base/utf8.h"

#include <algorithm>

namespace pm::help {

namespace {

// Wraps a panel's title and blocks into lines of positioned runs. words_of cuts a block into words
// with their font and link number, and LineFiller places them from left to right, breaking where
// the next one would pass the right edge. For a block, layout_panel calls skip, start_block, place
// for the words, then end_line. The last call matters: a line reaches the result only through
// end_line.
TextFont font_of(Block::Kind kind, Span::Style style) {
    if (kind == Block::Kind::Heading)
        return TextFont::Heading;
    switch (style) {
    case Span::Style::Emphasis: return TextFont::Emphasis;
    case Span::Style::Link: return TextFont::Link;
    case Span::Style::Plain: break;
    }
    return TextFont::Body;
}

// A word with the blank after it, as it is placed.
struct Word {
    TextFont font;
    std::string text;
    int link;
};

// x_ is where the next run goes and y_ the top of the line being filled. A line is held back until
// it ends, because its height depends on the tallest font placed on it.
class LineFiller {
public:
    LineFiller(PanelLayout& out, TextMeasure& measure, int left, int right)
        : out_(out), measure_(measure), left_(left), right_(right) {}

    void place(const Word& word, bool bullet) {
        std::string_view rest = word.text;
        while (!rest.empty()) {
            // The blank after a word is left out of the fit test, so a word that just fits is not
            // pushed down by its blank.
            const std::string_view shown = trim_blank(rest);
            const int w = measure_.width(word.font, shown);
            if (x_ > left_ && x_ + w > right_)
                end_line();
            // Here the line is empty and the word still does not fit, so it is cut. A piece holds
            // at least one character, so `rest` shrinks on every turn and the loop ends.
            if (x_ == left_ && left_ + w > right_ && shown.size() > 1) {
                const std::size_t cut = fitting_prefix(word.font, rest);
                add(word, rest.substr(0, cut), bullet);
                end_line();
                rest.remove_prefix(cut);
                continue;
            }
            add(word, rest, bullet);
            return;
        }
    }

    void end_line() {
        if (line_.runs.empty())
            return;
        // With y_ 10, ascent 12 and descent 4, the line gets top 10, height 16 and baseline 22,
        // and the next one starts at 26.
        line_.top = y_;
        line_.height = ascent_ + descent_;
        line_.baseline = y_ + ascent_;
        y_ += line_.height;
        out_.lines.push_back(std::move(line_));
        line_ = {};
        x_ = left_;
        ascent_ = descent_ = 0;
    }

    // A new block starts on a new line at `left`; its first line may carry the bullet.
    void start_block(int left) {
        left_ = x_ = left;
        first_line_of_block_ = out_.lines.size();
    }
    void skip(int pixels) { y_ += pixels; }
    int y() const { return y_; }

private:
    static std::string_view trim_blank(std::string_view s) {
        return s.ends_with(' ') ? s.substr(0, s.size() - 1) : s;
    }

    // The longest start of `text` (at least one character) that fits on an empty line.
    std::size_t fitting_prefix(TextFont font, std::string_view text) {
        std::size_t fit = utf8::decode(text).length;
        // Grows by whole characters, so a UTF-8 sequence is not split, and measures the whole
        // prefix each time instead of adding up single widths.
        for (std::size_t n = fit; n < text.size();) {
            const std::size_t next = n + utf8::decode(text.substr(n)).length;
            if (left_ + measure_.width(font, text.substr(0, next)) > right_)
                break;
            fit = n = next;
        }
        return fit;
    }

    void add(const Word& word, std::string_view text, bool bullet) {
        // Decided at the first run of a line: wrapped lines of an item find more lines in out_
        // than when the block began, and get no bullet.
        if (line_.runs.empty())
            line_.bullet = bullet && out_.lines.size() == first_line_of_block_;
        ascent_ = std::max(ascent_, measure_.ascent(word.font));
        descent_ = std::max(descent_, measure_.descent(word.font));
        const int w = measure_.width(word.font, text);
        LaidRun* last = line_.runs.empty() ? nullptr : &line_.runs.back();
        // Comparing the link number too keeps two neighbouring links apart, though their font is
        // the same.
        if (last && last->font == word.font && last->link == word.link) {
            last->text += text;
            last->width += w;
        } else {
            line_.runs.push_back({word.font, std::string(text), x_, w, word.link});
        }
        x_ += w;
    }

    PanelLayout& out_;
    TextMeasure& measure_;
    int left_;
    int right_;
    int x_ = 0;
    int y_ = kMargin;
    int ascent_ = 0;
    int descent_ = 0;
    std::size_t first_line_of_block_ = 0;
    LaidLine line_;
};

// The block's words, each with the blank that follows it.
std::vector<Word> words_of(const Block& block, Block::Kind kind, int& link_counter) {
    std::vector<Word> words;
    for (const Span& span : block.spans) {
        // The words of one link share a number. The counter belongs to the caller, so numbering
        // goes on from block to block.
        const int link = span.style == Span::Style::Link ? link_counter++ : -1;
        const TextFont font = font_of(kind, span.style);
        std::size_t start = 0;
        while (start < span.text.size()) {
            std::size_t end = span.text.find(' ', start);
            end = end == std::string::npos ? span.text.size() : end + 1;
            words.push_back({font, span.text.substr(start, end - start), link});
            start = end;
        }
    }
    return words;
}

} // namespace

PanelLayout layout_panel(const Panel& panel, int width, TextMeasure& measure) {
    PanelLayout out;
    // Leaves at least one pixel of line width for very narrow views, where words are then cut into
    // single characters or nearly so.
    const int right = std::max(width - kMargin, kMargin + 1);
    LineFiller filler(out, measure, kMargin, right);
    const int gap = measure.ascent(TextFont::Body) / 2;

    filler.start_block(kMargin);
    Block title{Block::Kind::Paragraph, {{Span::Style::Plain, panel.title, 0}}};
    int no_links = 0;
    for (Word& w : words_of(title, Block::Kind::Paragraph, no_links)) {
        w.font = TextFont::Title;
        filler.place(w, false);
    }
    filler.end_line();

    int links = 0;
    for (const Block& block : panel.blocks) {
        filler.skip(block.kind == Block::Kind::Heading ? 2 * gap : gap);
        const bool item = block.kind == Block::Kind::ListItem;
        // The indent holds for all lines of the item, so wrapped text lines up at 10 + 22 = 32
        // pixels.
        filler.start_block(item ? kMargin + kListIndent : kMargin);
        for (const Word& w : words_of(block, block.kind, links))
            filler.place(w, item);
        filler.end_line();
    }
    out.height = filler.y() + kMargin;
    return out;
}

} // namespace pm::help
