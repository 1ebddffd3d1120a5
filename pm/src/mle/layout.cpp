// Layout: rows and checkpoints of the lines looked at, kept across edits where still right.
#include "mle/layout.h"

#include "fonts/bidi.h"

#include <algorithm>

namespace pm::mle {

namespace {

// Needs `starts` to begin with 0 and `offset` not to be negative; otherwise nothing lies at or
// before it and the subtraction wraps round. With starts {0, 40, 75}, offset 40 gives index 1 and
// offset 39 gives 0, so a place on a boundary belongs to the row that begins there.
std::size_t index_at_or_before(const std::vector<Ipt>& starts, Ipt offset) {
    const auto it = std::upper_bound(starts.begin(), starts.end(), offset);
    return static_cast<std::size_t>(it - starts.begin()) - 1;
}

// Other spaces, the no-break space among them, are laid out like letters and can be pushed to the
// next row.
bool is_break_space(char32_t c) {
    return c == U' ' || c == U'\t';
}

} // namespace

// Must run before any line is looked at, since metrics_ is null until then. The kept lines go
// because their rows and x values were measured with the old font and width.
void Layout::reset(TextMetrics& metrics, WrapMode wrap, Pixels width) {
    metrics_ = &metrics;
    wrap_ = wrap;
    width_ = std::max<Pixels>(1, width);
    lines_.clear();
}

// Finds or starts the line's entry. Asking for a line already kept leaves other references good,
// but a new line may clear the full map, so a LineRows& must not be held while a different line is
// asked for.
Layout::LineRows& Layout::rows(LineIndex line) {
    auto it = lines_.find(line);
    if (it == lines_.end()) {
        if (lines_.size() >= kMaxLines)
            lines_.clear();
        it = lines_.try_emplace(line).first;
    }
    LineRows& r = it->second;
    // `shaped` is kept apart from `shape` because a plain line has no shape: the flag stops its
    // text from being examined again at each look.
    if (!r.shaped) {
        r.shape = shape_line(store_, line, metrics_->font());
        r.shaped = true;
    }
    return r;
}

// Either condition can be made idle: has_row passes offset 0 and asks by count, row_of passes
// count 0 and asks by offset. Each step adds a start further on or completes the line, so the loop
// ends.
void Layout::extend(LineIndex line, LineRows& r, Ipt offset, std::size_t count) {
    // Under wrap the row holding `offset` is known once a later row starts after it; without,
    // a checkpoint within kCheckpoint before it is enough.
    const Ipt reach = wrap_ == WrapMode::On ? 0 : kCheckpoint;
    while (!r.complete && (r.starts.size() < count || r.starts.back() + reach <= offset)) {
        if (wrap_ == WrapMode::On)
            lay_row(line, r);
        else
            lay_checkpoint(line, r);
    }
}

// Only for use without wrap, since it lays checkpoints. It goes on until one lies right of x,
// which proves that the last checkpoint at or before x is known.
void Layout::extend_to_x(LineIndex line, LineRows& r, Pixels x) {
    while (!r.complete && r.xs.back() <= x)
        lay_checkpoint(line, r);
}

// Adds one start or completes the line. With width 10 and characters 2 wide, "ab cd ef" reaches x
// 10 after "cd", lets the space hang to 12, and at "e" breaks after that space, at offset 6.
// "abcdefg" has no space, so it breaks before "f", at 5.
void Layout::lay_row(LineIndex line, LineRows& r) {
    const Ipt line_start = store_.line_start(line);
    const Ipt line_length = store_.line_length(line);
    const Ipt s = r.starts.back();
    Pixels x = 0;
    Ipt last_break = -1;
    CharReader reader(store_, line_start + s);
    for (Ipt pos = s; pos < line_length; ++pos, reader.advance()) {
        const char32_t c = *reader.peek();
        const Pixels w = width_at(r, pos, c, x);
        if (is_break_space(c)) {
            x += w;
            last_break = pos + 1;
            continue;
        }
        // `pos > s` keeps at least one character in each row, even one wider than the row; without
        // it the same start would be added for ever.
        if (x + w > width_ && pos > s) {
            r.starts.push_back(last_break > s ? last_break : pos);
            r.xs.push_back(0);
            return;
        }
        x += w;
    }
    r.complete = true;
    r.width = width_;
}

// Goes on from the last checkpoint's x, not from 0, because a tab's width depends on where it
// stands. A line of 2500 characters gets starts 0, 1024 and 2048, and the next call completes it.
void Layout::lay_checkpoint(LineIndex line, LineRows& r) {
    const Ipt line_length = store_.line_length(line);
    Ipt pos = r.starts.back();
    Pixels x = r.xs.back();
    const Ipt stop = std::min(line_length, pos + kCheckpoint);
    for (CharReader reader(store_, store_.line_start(line) + pos); pos < stop;
         ++pos, reader.advance())
        x += width_at(r, pos, *reader.peek(), x);
    // Tested before adding a start, so a line of exactly 1024 characters ends complete with no
    // empty checkpoint after it.
    if (pos == line_length) {
        r.complete = true;
        r.width = x;
        return;
    }
    r.starts.push_back(pos);
    r.xs.push_back(x);
}

// Under wrap with starts {0, 40, 75, 110}, an edit at offset 120 lies in row 3, so {0, 40} stay
// and laying out resumes from 40. The shape covers the whole line, so it is dropped wherever the
// edit was, and so are the visual cells.
void Layout::truncate(LineRows& r, Ipt offset) const {
    std::size_t keep = index_at_or_before(r.starts, offset);
    if (wrap_ == WrapMode::On)
        keep = keep >= 2 ? keep - 2 : 0;
    r.starts.resize(keep + 1);
    r.xs.resize(keep + 1);
    r.complete = false;
    r.width = 0;
    r.shaped = false;
    r.shape.reset();
    r.cells_row = -1;
}

// The store already holds the new text here. Offsets are kept relative to their line, so an edit
// inside one line leaves the entries of all others right.
void Layout::text_changed(const TextChange& change) {
    if (lines_.empty())
        return;
    const LineIndex first = change.first_line;
    if (const auto it = lines_.find(first); it != lines_.end())
        truncate(it->second, change.start - store_.line_start(first));
    if (change.lines_removed == 0 && change.lines_inserted == 0)
        return;
    const LineIndex delta = change.lines_inserted - change.lines_removed;
    std::map<LineIndex, LineRows> kept;
    for (auto& [line, r] : lines_) {
        if (line <= first)
            kept.emplace_hint(kept.end(), line, std::move(r));
        else if (line > first + change.lines_removed)
            kept.emplace_hint(kept.end(), line + delta, std::move(r));
    }
    lines_ = std::move(kept);
}

std::int64_t Layout::row_count(LineIndex line) {
    if (wrap_ == WrapMode::Off)
        return 1;
    LineRows& r = rows(line);
    extend(line, r, store_.line_length(line), 0);
    return static_cast<std::int64_t>(r.starts.size());
}

// The line is checked first so that a place outside the text never reaches the store or adds an
// entry. Only as many rows are laid out as the answer needs.
bool Layout::has_row(RowPos pos) {
    if (pos.line < 0 || pos.line >= store_.line_count() || pos.row < 0)
        return false;
    if (pos.row == 0)
        return true;
    if (wrap_ == WrapMode::Off)
        return false;
    LineRows& r = rows(pos.line);
    extend(pos.line, r, 0, static_cast<std::size_t>(pos.row) + 1);
    return static_cast<std::int64_t>(r.starts.size()) > pos.row;
}

std::optional<RowPos> Layout::next_row(RowPos pos) {
    if (has_row({pos.line, pos.row + 1}))
        return RowPos{pos.line, pos.row + 1};
    if (pos.line + 1 < store_.line_count())
        return RowPos{pos.line + 1, 0};
    return std::nullopt;
}

// Going up into the line before needs its last row, so under wrap row_count lays that whole line
// out; next_row has no such cost.
std::optional<RowPos> Layout::previous_row(RowPos pos) {
    if (pos.row > 0)
        return RowPos{pos.line, pos.row - 1};
    if (pos.line > 0)
        return RowPos{pos.line - 1, row_count(pos.line - 1) - 1};
    return std::nullopt;
}

// has_row is called for its effect too: it lays out the row that is then indexed. A row that does
// not exist gives the line's start.
Ipt Layout::row_start(RowPos pos) {
    const Ipt line_start = store_.line_start(pos.line);
    if (wrap_ == WrapMode::Off || pos.row == 0 || !has_row(pos))
        return line_start;
    return line_start + rows(pos.line).starts[static_cast<std::size_t>(pos.row)];
}

Ipt Layout::row_end(RowPos pos) {
    const Ipt line_start = store_.line_start(pos.line);
    if (wrap_ == WrapMode::On && has_row({pos.line, pos.row + 1}))
        return line_start + rows(pos.line).starts[static_cast<std::size_t>(pos.row) + 1];
    return line_start + store_.line_length(pos.line);
}

bool Layout::is_last_row(RowPos pos) {
    return !has_row({pos.line, pos.row + 1});
}

RowPos Layout::row_of(Ipt ipt) {
    ipt = std::clamp<Ipt>(ipt, 0, store_.length());
    const LineIndex line = store_.line_of(ipt);
    if (wrap_ == WrapMode::Off)
        return {line, 0};
    LineRows& r = rows(line);
    const Ipt offset = ipt - store_.line_start(line);
    extend(line, r, offset, 0);
    return {line, static_cast<std::int64_t>(index_at_or_before(r.starts, offset))};
}

// Without wrap, measuring starts at the nearest checkpoint before the place; under wrap, at the
// row's start. Lines with right-to-left text go by their visual cells, because there x does not
// grow with the offset.
Pixels Layout::x_of(Ipt ipt) {
    ipt = std::clamp<Ipt>(ipt, 0, store_.length());
    const LineIndex line = store_.line_of(ipt);
    const Ipt line_start = store_.line_start(line);
    const Ipt offset = ipt - line_start;
    LineRows& r = rows(line);
    if (r.shape && !r.shape->levels.empty())
        return caret_x(row_of(ipt), ipt);
    extend(line, r, offset, 0);
    const std::size_t i = index_at_or_before(r.starts, offset);
    Pixels x = r.xs[i];
    for (CharReader reader(store_, line_start + r.starts[i]); reader.ipt() < ipt; reader.advance())
        x += width_at(r, reader.ipt() - line_start, *reader.peek(), x);
    return x;
}

Layout::Start Layout::start_at_x(RowPos pos, Pixels x) {
    const Ipt end = row_end(pos);
    if (wrap_ == WrapMode::On)
        return {row_start(pos), 0, end};
    LineRows& r = rows(pos.line);
    extend_to_x(pos.line, r, x);
    // Picks the last checkpoint at or left of x: with xs {0, 8000, 16100}, x 9000 starts at 8000.
    // An x left of the line would give -1 and is raised to 0.
    const auto it = std::upper_bound(r.xs.begin(), r.xs.end(), x);
    const auto i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, it - r.xs.begin() - 1));
    return {store_.line_start(pos.line) + r.starts[i], r.xs[i], end};
}

Ipt Layout::hit(RowPos pos, Pixels x) {
    const Ipt furthest = row_last_place(pos);
    if (is_bidi(pos))
        return visual_hit(pos, x, furthest);
    const Start s = start_at_x(pos, x);
    const LineRows& r = rows(pos.line);
    const Ipt line_start = store_.line_start(pos.line);
    Pixels cx = s.x;
    for (CharReader reader(store_, s.ipt); reader.ipt() < furthest; reader.advance()) {
        const Pixels w = width_at(r, reader.ipt() - line_start, *reader.peek(), cx);
        // An odd width gives its middle pixel to the left half: for a character 7 wide at 20, x 23
        // still lands before it and 24 moves on to the next.
        if (x < cx + w / 2 + w % 2)
            return std::min(furthest, at_stop(reader.ipt()));
        cx += w;
    }
    return furthest;
}

Ipt Layout::row_last_place(RowPos pos) {
    const Ipt end = row_end(pos);
    if (wrap_ == WrapMode::On && !is_last_row(pos) && end > row_start(pos))
        return end - 1;
    return end;
}

Ipt Layout::at_stop(Ipt ipt) {
    const LineIndex line = store_.line_of(ipt);
    const LineRows& r = rows(line);
    if (!r.shape || r.shape->stop[static_cast<std::size_t>(ipt - store_.line_start(line))])
        return ipt;
    return next_stop(ipt);
}

Ipt Layout::next_stop(Ipt ipt) {
    ipt = std::clamp<Ipt>(ipt, 0, store_.length());
    const LineIndex line = store_.line_of(ipt);
    const Ipt start = store_.line_start(line);
    const LineRows& r = rows(line);
    // A plain line, or a place at the line's end, moves by one, which steps over the line end.
    // Otherwise the search below must stop, as stop[length] is always set.
    if (!r.shape || ipt - start >= store_.line_length(line))
        return std::min(ipt + 1, store_.length());
    auto offset = static_cast<std::size_t>(ipt - start) + 1;
    while (!r.shape->stop[offset])
        ++offset;
    return start + static_cast<Ipt>(offset);
}

Ipt Layout::previous_stop(Ipt ipt) {
    ipt = std::clamp<Ipt>(ipt, 0, store_.length());
    const LineIndex line = store_.line_of(ipt);
    const Ipt start = store_.line_start(line);
    const LineRows& r = rows(line);
    if (!r.shape || ipt == start)
        return std::max<Ipt>(0, ipt - 1);
    // stop[0] is always set, so the search cannot run past the line's start.
    auto offset = static_cast<std::size_t>(ipt - start) - 1;
    while (!r.shape->stop[offset])
        --offset;
    return start + static_cast<Ipt>(offset);
}

// The pointer leads into the kept line: it is good only until the line changes or the cache is
// cleared.
const std::vector<bool>* Layout::word_boundaries(LineIndex line) {
    const LineRows& r = rows(line);
    return r.shape ? &r.shape->word : nullptr;
}

// Levels belong to the whole line, so each wrapped row of such a line answers yes, even one with
// left-to-right text only.
bool Layout::is_bidi(RowPos pos) {
    const LineRows& r = rows(pos.line);
    return r.shape && !r.shape->levels.empty();
}

// One row per line is kept, so asking for another row of the line overwrites the cells behind an
// earlier reference.
const std::vector<VisualCell>& Layout::visual_cells(RowPos pos) {
    LineRows& r = rows(pos.line);
    if (r.cells_row == pos.row)
        return r.cells;
    const Ipt line_start = store_.line_start(pos.line);
    const Ipt from = row_start(pos);
    const Ipt to = row_end(pos);
    std::vector<VisualCell> logical;
    std::vector<std::uint8_t> levels;
    Pixels x = 0;
    for (CharReader reader(store_, from); reader.ipt() < to; reader.advance()) {
        const Ipt offset = reader.ipt() - line_start;
        const Pixels w = width_at(r, offset, *reader.peek(), x);
        const std::uint8_t level = r.shape && !r.shape->levels.empty()
                                       ? r.shape->levels[static_cast<std::size_t>(offset)]
                                       : 0;
        logical.push_back({reader.ipt(), *reader.peek(), 0, w, level});
        levels.push_back(level);
        x += w;
    }
    r.cells.clear();
    r.cells.reserve(logical.size());
    x = 0;
    // Widths were measured in text order; x is now given out in the order shown. Characters A, B,
    // C of widths 5, 6, 7 with levels 0, 1, 1 are shown as A, C, B at x 0, 5 and 12.
    for (std::size_t i : fonts::visual_order(levels)) {
        r.cells.push_back(logical[i]);
        r.cells.back().x = x;
        x += logical[i].width;
    }
    r.cells_row = pos.row;
    return r.cells;
}

// With those cells, the caret before B stands at 18, before C at 12, and at the row's end at 5,
// the left edge of C. An empty row gives 0.
Pixels Layout::caret_x(RowPos pos, Ipt ipt) {
    const std::vector<VisualCell>& cells = visual_cells(pos);
    for (const VisualCell& c : cells)
        if (c.ipt == ipt)
            return fonts::is_right_to_left(c.level) ? c.x + c.width : c.x;
    // At the row's end: after its last character, on that character's far side.
    for (const VisualCell& c : cells)
        if (c.ipt == ipt - 1)
            return fonts::is_right_to_left(c.level) ? c.x : c.x + c.width;
    return 0;
}

Ipt Layout::visual_hit(RowPos pos, Pixels x, Ipt furthest) {
    const std::vector<VisualCell>& cells = visual_cells(pos);
    const VisualCell* last = nullptr;
    for (const VisualCell& c : cells) {
        if (c.width == 0)
            continue;
        last = &c;
        if (x >= c.x + c.width)
            continue;
        // The half of the cell where the character begins puts the cursor before it.
        const bool rtl = fonts::is_right_to_left(c.level);
        // The rounding is mirrored so that the middle pixel counts as "before" in both directions:
        // of a cell 7 wide, that is pixels 0 to 3 left to right and 3 to 6 right to left.
        const Pixels middle = c.x + c.width / 2 + (rtl ? 0 : c.width % 2);
        const bool before = rtl ? x >= middle : x < middle;
        return std::clamp(before ? at_stop(c.ipt) : next_stop(c.ipt), row_start(pos), furthest);
    }
    if (!last)
        return row_start(pos);
    // Right of every cell: past the right-most character, as it runs.
    const Ipt after =
        fonts::is_right_to_left(last->level) ? at_stop(last->ipt) : next_stop(last->ipt);
    return std::clamp(after, row_start(pos), furthest);
}

// The limit keeps one huge line from being measured whole just for its width. For such a line the
// result grows as more of it is laid out.
Pixels Layout::line_width(LineIndex line, Ipt measure_up_to) {
    LineRows& r = rows(line);
    if (wrap_ == WrapMode::Off && store_.line_length(line) <= measure_up_to) {
        while (!r.complete)
            lay_checkpoint(line, r);
    }
    return r.complete ? r.width : r.xs.back();
}

} // namespace pm::mle
