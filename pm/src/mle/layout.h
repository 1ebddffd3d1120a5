// The edit control's layout: where its text's rows start and where each character stands,
// worked out only for the lines that are looked at and kept for the next look.
#pragma once

#include "mle/char_reader.h"
#include "mle/line_shape.h"
#include "mle/text_metrics.h"
#include "mle/text_store.h"

#include <map>
#include <optional>
#include <vector>

namespace pm::mle {

enum class WrapMode { Off, On };

// A row on the screen: row `row` of the text's line `line`. Without wrap every line is one row.
struct RowPos {
    LineIndex line = 0;
    std::int64_t row = 0;

    friend bool operator==(const RowPos&, const RowPos&) = default;
    friend auto operator<=>(const RowPos&, const RowPos&) = default;
};

// A character as a row walk hands it out: where it is and how wide it is drawn there.
struct PlacedChar {
    Ipt ipt;
    char32_t c;
    std::string_view bytes;
    Pixels x;
    Pixels width;
};

// A character of a row that holds right-to-left text, where it is shown.
struct VisualCell {
    Ipt ipt;
    char32_t c;
    Pixels x;
    Pixels width;
    std::uint8_t level; // odd: right to left
};

// Word wrap breaks a line greedily after the last space that lets the row fit the width (a
// word longer than the row is broken between characters, and spaces at a row's end hang past
// it). A row's start therefore depends only on the text before it, which is why a line is laid
// out from its start as far as it is looked at and no further, and why an edit keeps what lies
// before it: the rows up to two before the edited one (the one before may take a word of the
// edited row, the one before that decided its end by looking at most one character into it).
// Without wrap, a line keeps its x at every kCheckpoint-th character instead, so that a place
// deep inside one long line is found by measuring at most that many characters.
//
// A line that needs the shaper (fonts::needs_shaping) is shaped whole (see line_shape.h) and its
// characters take the shaper's advances; the cursor stops only between clusters. A row with
// right-to-left characters is shown in bidirectional order: x_of gives the caret where the
// character at the place is shown (its right edge when it runs right to left) and hit maps a point
// back to the place in the text; such rows are drawn from visual_cells(). Other lines pay for none
// of this beyond one look at their bytes when they are first laid out.
class Layout {
public:
    static constexpr Ipt kCheckpoint = 1024;
    // Lines kept laid out; past this many the cache starts again.
    static constexpr std::size_t kMaxLines = 4096;

    explicit Layout(const TextStore& store) : store_(store) {}

    // Starts again with these widths (`metrics` outlives the layout or the next reset); `width`
    // is the rows' width under wrap.
    void reset(TextMetrics& metrics, WrapMode wrap, Pixels width);
    Pixels width() const { return width_; }
    // Called after every change of the store's text.
    void text_changed(const TextChange& change);

    std::int64_t row_count(LineIndex line);
    bool has_row(RowPos pos);
    std::optional<RowPos> next_row(RowPos pos);
    std::optional<RowPos> previous_row(RowPos pos);
    Ipt row_start(RowPos pos);
    // Where the row's characters end: the next row's start, or the line's end before its line
    // end.
    Ipt row_end(RowPos pos);
    // Whether the row is the last of its line (its end is the line's end).
    bool is_last_row(RowPos pos);
    RowPos row_of(Ipt ipt);
    // x of the boundary before `ipt` in its row.
    Pixels x_of(Ipt ipt);
    // The boundary in the row nearest to x. Inside a line wrapped after the row, the row's end
    // is the start of the next row, so the place before its last character is the furthest.
    Ipt hit(RowPos pos, Pixels x);
    // The furthest place of the row in the text's order (where End goes).
    Ipt row_last_place(RowPos pos);

    // The cursor's stops: the boundaries between clusters. A line end is one stop.
    Ipt next_stop(Ipt ipt);
    Ipt previous_stop(Ipt ipt);
    // The word boundaries of the line around `ipt` by the Unicode word rules, when the line is
    // shaped; none for a plain line, where the edit control's own spaces rule stands.
    const std::vector<bool>* word_boundaries(LineIndex line);

    // Whether the row holds right-to-left text, and its characters in the order shown.
    bool is_bidi(RowPos pos);
    // Kept until the line changes: the caret and the view ask for the same row again and again.
    const std::vector<VisualCell>& visual_cells(RowPos pos);
    // Without wrap: the line's width, measured to its end when it has at most `measure_up_to`
    // characters; of a longer line what is known so far.
    Pixels line_width(LineIndex line, Ipt measure_up_to);

    // Calls fn(const PlacedChar&) for the row's characters that lie at least partly in
    // [from_x, to_x), in order.
    template <class Fn>
    void walk_row(RowPos pos, Pixels from_x, Pixels to_x, Fn&& fn);

private:
    struct LineRows {
        std::vector<Ipt> starts{0};     // offsets in the line: rows (wrap) or checkpoints
        std::vector<Pixels> xs{0};      // x at each start: 0 for rows, the line's x for checkpoints
        bool complete = false;          // laid out to the line's end
        Pixels width = 0;               // when complete: the widest row
        bool shaped = false;            // `shape` worked out since the line last changed
        std::optional<LineShape> shape; // when the line needs more than plain advances
        std::int64_t cells_row = -1;    // the row whose visual cells `cells` holds; -1: none
        std::vector<VisualCell> cells;
    };
    // Where a walk through a row begins.
    struct Start {
        Ipt ipt;
        Pixels x;
        Ipt end;
    };

    LineRows& rows(LineIndex line);
    // Lays out more of `line` until it holds `count` starts and covers `offset`, or is complete.
    void extend(LineIndex line, LineRows& r, Ipt offset, std::size_t count);
    void extend_to_x(LineIndex line, LineRows& r, Pixels x);
    void lay_row(LineIndex line, LineRows& r);
    void lay_checkpoint(LineIndex line, LineRows& r);
    void truncate(LineRows& r, Ipt offset) const;
    Start start_at_x(RowPos pos, Pixels x);
    // The width of `c` at offset `offset` of its line, drawn at `x`.
    Pixels width_at(const LineRows& r, Ipt offset, char32_t c, Pixels x) const {
        return r.shape && c != U'\t' ? r.shape->advance[static_cast<std::size_t>(offset)]
                                     : metrics_->width(c, x);
    }
    Pixels caret_x(RowPos pos, Ipt ipt);
    Ipt visual_hit(RowPos pos, Pixels x, Ipt furthest);
    // `ipt`, or the next stop when it lies inside a cluster.
    Ipt at_stop(Ipt ipt);

    const TextStore& store_;
    TextMetrics* metrics_ = nullptr;
    WrapMode wrap_ = WrapMode::Off;
    Pixels width_ = 0;
    std::map<LineIndex, LineRows> lines_;
};

template <class Fn>
void Layout::walk_row(RowPos pos, Pixels from_x, Pixels to_x, Fn&& fn) {
    const Start s = start_at_x(pos, from_x);
    const LineRows& r = rows(pos.line);
    const Ipt line_start = store_.line_start(pos.line);
    Pixels x = s.x;
    for (CharReader reader(store_, s.ipt); reader.ipt() < s.end && x < to_x; reader.advance()) {
        const char32_t c = *reader.peek();
        const Pixels w = width_at(r, reader.ipt() - line_start, c, x);
        if (x + w > from_x)
            fn(PlacedChar{reader.ipt(), c, reader.bytes(), x, w});
        x += w;
    }
}

} // namespace pm::mle
