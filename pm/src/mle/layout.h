// The edit control's layout: where its text's rows start and where each character stands,
// worked out only for the lines that are looked at and kept for the next look.
#pragma once

#include "mle/char_reader.h"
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

// Word wrap breaks a line greedily after the last space that lets the row fit the width (a
// word longer than the row is broken between characters, and spaces at a row's end hang past
// it). A row's start therefore depends only on the text before it, which is why a line is laid
// out from its start as far as it is looked at and no further, and why an edit keeps what lies
// before it: the rows up to two before the edited one (the one before may take a word of the
// edited row, the one before that decided its end by looking at most one character into it).
// Without wrap, a line keeps its x at every kCheckpoint-th character instead, so that a place
// deep inside one long line is found by measuring at most that many characters.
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
    // Without wrap: the line's width, measured to its end when it has at most `measure_up_to`
    // characters; of a longer line what is known so far.
    Pixels line_width(LineIndex line, Ipt measure_up_to);

    // Calls fn(const PlacedChar&) for the row's characters that lie at least partly in
    // [from_x, to_x), in order.
    template <class Fn>
    void walk_row(RowPos pos, Pixels from_x, Pixels to_x, Fn&& fn);

private:
    struct LineRows {
        std::vector<Ipt> starts{0}; // offsets in the line: rows (wrap) or checkpoints
        std::vector<Pixels> xs{0};  // x at each start: 0 for rows, the line's x for checkpoints
        bool complete = false;      // laid out to the line's end
        Pixels width = 0;           // when complete: the widest row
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

    const TextStore& store_;
    TextMetrics* metrics_ = nullptr;
    WrapMode wrap_ = WrapMode::Off;
    Pixels width_ = 0;
    std::map<LineIndex, LineRows> lines_;
};

template <class Fn>
void Layout::walk_row(RowPos pos, Pixels from_x, Pixels to_x, Fn&& fn) {
    const Start s = start_at_x(pos, from_x);
    Pixels x = s.x;
    for (CharReader reader(store_, s.ipt); reader.ipt() < s.end && x < to_x; reader.advance()) {
        const char32_t c = *reader.peek();
        const Pixels w = metrics_->width(c, x);
        if (x + w > from_x)
            fn(PlacedChar{reader.ipt(), c, reader.bytes(), x, w});
        x += w;
    }
}

} // namespace pm::mle
