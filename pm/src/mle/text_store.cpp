// The text store's edits, queries, export, search and undo, over the text tree.
#include "mle/text_store.h"

#include "mle/input_decoder.h"
#include "mle/split_text.h"
#include "mle/text_search.h"

#include <algorithm>
#include <cstring>

namespace pm::mle {
namespace {

// Above this an insert is cut into leaves as it is decoded instead of through a string.
constexpr std::size_t kDirectInsert = 4096;

// Collects what decode_input() hands over piece by piece.
struct StringSink {
    std::string out;
    void append(const char* p, std::size_t n) { out.append(p, n); }
};

// The store's form of a search pattern or a replacement: decoded as a whole input.
std::string decoded(std::string_view bytes) {
    StringSink sink;
    // The returned raw end is dropped, since no further input can complete a pattern or a
    // replacement.
    decode_input(bytes, sink);
    // A member of a local is not moved implicitly, so without std::move the string would be
    // copied.
    return std::move(sink.out);
}

// Whether `next` can change the meaning of an open end `raw`: an LF after a CR, or a
// continuation byte after an unfinished sequence.
bool continues(const std::string& raw, unsigned char next) {
    return raw == "\r" ? next == '\n' : utf8::is_continuation(next);
}

// Writes the text of [from, to) with CR LF line ends to `out`, which has room for all of it.
void write_crlf(const TextTree& tree, const Location& from, const Location& to, char* out) {
    for_each_chunk(tree, from.byte, to.byte, [&](std::string_view chunk) {
        for (const void* lf; (lf = std::memchr(chunk.data(), '\n', chunk.size())) != nullptr;) {
            const auto run = static_cast<std::size_t>(static_cast<const char*>(lf) - chunk.data());
            std::memcpy(out, chunk.data(), run);
            out += run;
            *out++ = '\r';
            *out++ = '\n';
            chunk.remove_prefix(run + 1);
        }
        std::memcpy(out, chunk.data(), chunk.size());
        out += chunk.size();
    });
}

} // namespace

// The group lasts as long as this object, so an early return still closes it. The store must
// outlive it.
UndoGroup::UndoGroup(TextStore& store) : store_(store) {
    store_.history_.begin_group();
}

UndoGroup::~UndoGroup() {
    store_.history_.end_group();
}

TextStore::TextStore(UndoLimits undo_limits, WorkSplit split)
    : history_(undo_limits), workers_(split) {}

// Returns the position after the inserted text.
Ipt TextStore::insert(Ipt at, std::string_view bytes, UndoRun run) {
    at = std::clamp<Ipt>(at, 0, length());
    // Leaves `open_end_` alone, so the next insert can still complete it.
    if (bytes.empty()) {
        return at;
    }
    if (open_end_ && open_end_->end == at && continues(open_end_->raw, bytes.front())) {
        // The open end was written as one character (an LF, a U+FFFD): decode again with it.
        const std::string joined = open_end_->raw + std::string(bytes);
        // Example: "a\r" inserted at 0 is stored as "a" and an LF, with the open end at 2.
        // Inserting "\nb" at 2 then decodes "\r\nb" over [1, 2), which gives a single LF and "b"
        // and returns 3.
        return edit(at - 1, at, joined, run);
    }
    return edit(at, at, bytes, run);
}

// Returns how many positions were really removed, which is less than `count` near the end of the
// text.
Ipt TextStore::erase(Ipt at, Ipt count, UndoRun run) {
    at = std::clamp<Ipt>(at, 0, length());
    count = std::clamp<Ipt>(count, 0, length() - at);
    edit(at, at + count, {}, run);
    return count;
}

Ipt TextStore::replace(Ipt from, Ipt to, std::string_view bytes, UndoRun run) {
    from = std::clamp<Ipt>(from, 0, length());
    // A `to` before `from` makes the range empty, and the call becomes an insert.
    to = std::clamp<Ipt>(to, from, length());
    return edit(from, to, bytes, run);
}

// The order matters: the history sees the tree before it changes, and observers are told last,
// when text and history agree again. Returns the position after the new text.
Ipt TextStore::edit(Ipt from, Ipt to, std::string_view bytes, UndoRun run) {
    // Nothing changes, so there is no undo step and no notification.
    if (from == to && bytes.empty()) {
        return from;
    }
    history_.before_edit(tree_, from, to, run);
    TextChange change{from, to - from, 0, 0, 0, 0};
    if (to > from) {
        // Lines are counted before the erase, while `to` still names a place in the old text.
        change.first_line = tree_.at_ipt(from).line;
        change.lines_removed = tree_.at_ipt(to).line - change.first_line;
        tree_.erase(from, to);
    }
    // Any edit can shift or replace the open end. It must be cleared before put_text(), which may
    // set a new one.
    open_end_.reset();
    // Runs for a plain erase too, with no bytes, and still supplies the line of the change.
    const Put put = put_text(from, bytes);
    change.inserted = put.added.cps;
    change.lines_inserted = put.added.lfs;
    change.first_line = put.where.line;
    history_.after_edit(from, change.inserted, length(), tree_.take_released_bytes());
    notify(change);
    return from + change.inserted;
}

TextStore::Put TextStore::put_text(Ipt at, std::string_view bytes) {
    std::string raw_end;
    Put put;
    if (bytes.size() <= kDirectInsert) {
        StringSink sink;
        raw_end = decode_input(bytes, sink);
        put.added = scan::count(sink.out);
        put.where = tree_.insert(at, sink.out);
    } else {
        tree::Entries run;
        raw_end = decode_to_leaves(bytes, workers_, run);
        // Summed before the run is moved into the tree.
        put.added = tree::sum_of(run);
        put.where = tree_.insert(at, std::move(run));
    }
    if (!raw_end.empty()) {
        // Kept as a position, so insert() can tell whether new text follows directly.
        open_end_ = OpenEnd{at + put.added.cps, std::move(raw_end)};
    }
    return put;
}

Ipt TextStore::line_length(LineIndex line) const {
    const Location start = tree_.at_line(line);
    const bool last = start.line == tree_.totals().lfs;
    const Ipt end = last ? length() : tree_.at_line(start.line + 1).ipt - 1;
    return end - start.ipt;
}

std::string TextStore::line_text(LineIndex line) const {
    const Ipt start = line_start(line);
    return text(start, start + line_length(line), LineEnds::Lf);
}

ByteCount TextStore::export_offset(Ipt ipt) const {
    const Location at = tree_.at_ipt(ipt);
    return at.byte + at.line;
}

Ipt TextStore::ipt_at_export_offset(ByteCount offset) const {
    return tree_.at_export_offset(offset).ipt;
}

ByteCount TextStore::export_length(Ipt from, Ipt to) const {
    from = std::clamp<Ipt>(from, 0, length());
    to = std::clamp<Ipt>(to, from, length());
    return export_offset(to) - export_offset(from);
}

ExportResult TextStore::export_to(Ipt from, char* buffer, ByteCount size) const {
    if (buffer == nullptr || size <= 0) {
        return {};
    }
    const Location start = tree_.at_ipt(from);
    const ByteCount origin = start.byte + start.line;
    // The last character boundary that fits, which is never inside a CR LF pair either.
    const Location end = tree_.at_export_offset(origin + size);
    const ExportResult result{end.byte + end.line - origin, end.ipt - start.ipt};
    const std::size_t parts = workers_.split().parts_for(static_cast<std::size_t>(result.bytes));
    // Inner borders divide the positions evenly and so never split a character: 10 positions in 3
    // parts give 0, 3, 6 and 10. The outer borders are the exact ends.
    auto place = [&](std::size_t k) {
        return k == 0       ? start
               : k == parts ? end
                            : tree_.at_ipt(start.ipt + result.positions * static_cast<Ipt>(k) /
                                                           static_cast<Ipt>(parts));
    };
    // Each part writes at its own export offset and stops where the next begins, so the parts fill
    // the buffer without overlapping.
    workers_.run(parts, [&](std::size_t k) {
        const Location a = place(k);
        write_crlf(tree_, a, place(k + 1), buffer + (a.byte + a.line - origin));
    });
    return result;
}

std::string TextStore::text(Ipt from, Ipt to, LineEnds ends) const {
    if (ends == LineEnds::Lf) {
        return copy_text(tree_, from, to);
    }
    std::string out;
    // Sized for the added CRs, so the string need not grow while it is filled.
    out.reserve(static_cast<std::size_t>(export_length(from, to)));
    for_each_chunk(from, to, [&](std::string_view chunk) {
        for (std::size_t lf; (lf = chunk.find('\n')) != std::string_view::npos;) {
            out.append(chunk.substr(0, lf));
            out.append("\r\n");
            chunk.remove_prefix(lf + 1);
        }
        out.append(chunk);
    });
    return out;
}

// Gives one more cut than there are parts; part k is [cuts[k], cuts[k + 1]). The number of parts
// depends on bytes, but the cuts are made by positions, which keeps them at the character
// boundaries the Searcher requires. A reversed range becomes empty.
std::vector<Location> TextStore::split_range(Ipt from, Ipt to) const {
    const Location a = tree_.at_ipt(from);
    const Location b = tree_.at_ipt(std::max(from, to));
    const std::size_t parts = workers_.split().parts_for(static_cast<std::size_t>(b.byte - a.byte));
    std::vector<Location> cuts{a};
    for (std::size_t k = 1; k < parts; ++k) {
        cuts.push_back(
            tree_.at_ipt(a.ipt + (b.ipt - a.ipt) * static_cast<Ipt>(k) / static_cast<Ipt>(parts)));
    }
    cuts.push_back(b);
    return cuts;
}

std::optional<Match> TextStore::search(std::string_view pattern, Ipt from, Ipt to,
                                       CaseMode mode) const {
    if (pattern.empty()) {
        return std::nullopt;
    }
    // Decoding gives the pattern the tree's line ends, so a CR LF in it finds an LF.
    const Searcher searcher(decoded(pattern), mode);
    // Each part finds its first match, which may end in a later part; the first part that found
    // one has the first match of all.
    const std::vector<Location> cuts = split_range(from, to);
    std::vector<std::optional<ByteMatch>> found(cuts.size() - 1);
    workers_.run(found.size(), [&](std::size_t k) {
        // Each part writes only its own slot, so no lock is needed. The last argument is the end
        // of the whole range, so a match may cross a cut.
        found[k] = searcher.first(tree_, cuts[k].byte, cuts[k + 1].byte, cuts.back().byte);
    });
    for (const std::optional<ByteMatch>& match : found) {
        if (match) {
            return Match{tree_.at_byte(match->start).ipt, searcher.length()};
        }
    }
    return std::nullopt;
}

// The new text for the whole changed span is built first, then swapped in by one erase and one
// insert. That makes a single undo step and a single notification, however many matches there are.
// Returns the number of matches replaced.
std::int64_t TextStore::change_all(std::string_view pattern, std::string_view replacement, Ipt from,
                                   Ipt to, CaseMode mode) {
    if (pattern.empty()) {
        return 0;
    }
    const Searcher searcher(decoded(pattern), mode);
    const std::string with = decoded(replacement);
    ChangedText changed = changed_text(searcher, tree_, split_range(from, to), with, workers_);
    if (changed.count == 0) {
        return 0;
    }
    const Location a = tree_.at_byte(changed.span.start);
    const Location b = tree_.at_byte(changed.span.end);
    history_.before_edit(tree_, a.ipt, b.ipt, UndoRun::Separate);
    open_end_.reset();
    // Taken from places found before the erase, as the old text is gone afterwards.
    const scan::Totals removed{b.byte - a.byte, b.ipt - a.ipt, b.line - a.line};
    tree_.erase(a.ipt, b.ipt);
    const scan::Totals added = tree::sum_of(changed.run);
    tree_.insert(a.ipt, std::move(changed.run));
    history_.after_edit(a.ipt, added.cps, length(), tree_.take_released_bytes());
    notify({.start = a.ipt,
            .removed = removed.cps,
            .inserted = added.cps,
            .first_line = a.line,
            .lines_removed = removed.lfs,
            .lines_inserted = added.lfs});
    return changed.count;
}

std::optional<TextChange> TextStore::undo() {
    return step_history(Direction::Back);
}

std::optional<TextChange> TextStore::redo() {
    return step_history(Direction::Forward);
}

std::optional<TextChange> TextStore::step_history(Direction direction) {
    // The extent is asked for before the step, because the lines about to be removed can only be
    // counted in the present tree.
    const auto extent = direction == Direction::Back ? history_.undo_extent(length())
                                                     : history_.redo_extent(length());
    if (!extent) {
        return std::nullopt;
    }
    open_end_.reset();
    const Location start = tree_.at_ipt(extent->start);
    const LineIndex removed_lines = tree_.at_ipt(extent->start + extent->removed).line - start.line;
    // The dereference relies on the extent having shown that there is a step to take.
    const Ipt inserted =
        *(direction == Direction::Back ? history_.undo(tree_) : history_.redo(tree_));
    // Counted after the step, in the text it put back.
    const LineIndex inserted_lines = tree_.at_ipt(extent->start + inserted).line - start.line;
    const TextChange change{extent->start, extent->removed, inserted,
                            start.line,    removed_lines,   inserted_lines};
    notify(change);
    return change;
}

void TextStore::add_observer(TextObserver& observer) {
    // Only the address is kept, so an observer must be removed before it is destroyed. One added
    // twice is called twice, and a single removal drops both entries.
    observers_.push_back(&observer);
}

void TextStore::remove_observer(TextObserver& observer) {
    std::erase(observers_, &observer);
}

void TextStore::notify(const TextChange& change) {
    // text_changed() must not add or remove observers, which would invalidate this loop's
    // iterators.
    for (TextObserver* observer : observers_) {
        observer->text_changed(change);
    }
}

} // namespace pm::mle
