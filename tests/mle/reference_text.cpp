// The plain model of the text store.
#include "reference_text.h"

#include "text/case_fold.h"

#include <algorithm>
#include <unordered_set>

namespace pm::mle::model {
namespace {

// Keeps the whole text as one string of code points with LF line ends, and answers edits and
// queries by plain scans and copies of it. An edit clamps its positions, calls will_change, and
// only then alters text_, because will_change saves the old text as the undo step and measures its
// length. Raw bytes go through reference_decode, which looks sequences up in tables built with
// utf8. Inserts also keep the raw bytes of the current run, so that a character split between
// pieces is decoded as one.
std::string utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// Every proper prefix and every whole encoding of every scalar value.
struct WellFormed {
    std::unordered_set<std::string> prefixes;
    std::unordered_set<std::string> whole;

    WellFormed() {
        for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
            // Surrogates have no well-formed encoding. Leaving them out keeps ED A0 from being a
            // prefix, so ED A0 80 decodes to three U+FFFD, one for each byte.
            if (c >= 0xD800 && c <= 0xDFFF) {
                continue;
            }
            const std::string s = utf8(c);
            for (std::size_t k = 1; k < s.size(); ++k) {
                prefixes.insert(s.substr(0, k));
            }
            whole.insert(s);
        }
    }
};

const WellFormed& well_formed() {
    // Built on the first call and shared afterwards, since filling the sets walks over a million
    // code points.
    static const WellFormed table;
    return table;
}

char32_t decode_whole(const std::string& s) {
    // Indexed by sequence length, to strip the length bits from the lead byte. E2 82 AC has length
    // 3: E2 & 0F is 2, then 82 gives 0x82, then AC gives 0x20AC.
    static constexpr unsigned char kMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t c = static_cast<unsigned char>(s[0]) & kMask[s.size()];
    for (std::size_t i = 1; i < s.size(); ++i) {
        c = (c << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    }
    return c;
}

// Bytes of one character in the CR LF form.
ByteCount unit_bytes(char32_t c) {
    return c == U'\n' ? 2 : static_cast<ByteCount>(utf8(c).size());
}

// Whether `next`, put right after a run of pieces `raw`, rewrites the run's last character: a CR
// written as a line end before an LF, or the start of a sequence written as U+FFFD before a
// continuation byte. Such a piece's edit starts one position before it.
bool rewrites_last(const std::string& raw, unsigned char next) {
    // A replacement by nothing leaves an empty run, which has no last character.
    if (raw.empty()) {
        return false;
    }
    if (raw.back() == '\r') {
        return next == '\n';
    }
    const WellFormed& wf = well_formed();
    bool unfinished = false;
    // A proper prefix has at most three bytes, so longer endings need no look-up. For a run ending
    // in E2 82, k = 1 finds nothing and k = 2 finds the prefix.
    for (std::size_t k = 1; k <= std::min<std::size_t>(3, raw.size()) && !unfinished; ++k) {
        unfinished = wf.prefixes.count(raw.substr(raw.size() - k)) > 0;
    }
    return unfinished && next >= 0x80 && next <= 0xBF;
}

} // namespace

std::u32string reference_decode(std::string_view raw) {
    const WellFormed& wf = well_formed();
    std::u32string out;
    for (std::size_t i = 0; i < raw.size();) {
        const auto b = static_cast<unsigned char>(raw[i]);
        if (b == '\r') {
            out += U'\n';
            // A CR at the very end of the input becomes an LF at once. If the next piece brings
            // its LF, insert decodes the run again and the two still make one line end.
            i += (i + 1 < raw.size() && raw[i + 1] == '\n') ? 2 : 1;
            continue;
        }
        if (b < 0x80) {
            out += static_cast<char32_t>(b);
            ++i;
            continue;
        }
        std::size_t k = 1;
        std::string seq(1, raw[i]);
        // Grows the sequence while it can still become a character. E2 82 41 stops before 41 and
        // yields one U+FFFD, then 'A'. A byte that starts nothing, such as 80 or FF, never enters
        // the loop and is replaced alone.
        while (i + k < raw.size() && wf.prefixes.count(seq) && !wf.whole.count(seq)) {
            std::string longer = seq + raw[i + k];
            if (!wf.prefixes.count(longer) && !wf.whole.count(longer)) {
                break;
            }
            seq = longer;
            ++k;
        }
        out += wf.whole.count(seq) ? decode_whole(seq) : U'\uFFFD';
        i += k;
    }
    return out;
}

std::string reference_encode(const std::u32string& text, LineEnds ends) {
    std::string out;
    for (char32_t c : text) {
        out += (c == U'\n' && ends == LineEnds::CrLf) ? std::string("\r\n") : utf8(c);
    }
    return out;
}

Ipt ReferenceText::clamp(Ipt ipt) const {
    return std::clamp<Ipt>(ipt, 0, length());
}

bool ReferenceText::will_change(UndoRun run, Ipt from) {
    redo_.clear();
    bool join = false;
    if (group_depth_ > 0) {
        // The first edit in a group saves the text and the later ones join it, so one undo takes
        // back the whole group.
        join = group_opened_;
        group_opened_ = true;
    } else {
        // The span's end is stored as a distance from the end of the text. Typing 3 characters at
        // 4 into a text of 10 leaves lo 4 and tail 6 at length 13, so typing from 4 to 7 joins.
        join = run == UndoRun::Typing && typing_ && from >= typing_->lo &&
               from <= length() - typing_->tail;
    }
    if (!join) {
        undo_.push_back(text_);
    }
    return join;
}

void ReferenceText::typed(UndoRun run, bool joined, Ipt from, Ipt end) {
    if (run != UndoRun::Typing || group_depth_ > 0) {
        typing_.reset();
        return;
    }
    // Needs the length after the splice, and `end` in the new text. When joined, the smaller lo
    // and tail win, so the span only widens.
    const TypingSpan now{from, length() - end};
    typing_ =
        joined ? TypingSpan{std::min(typing_->lo, now.lo), std::min(typing_->tail, now.tail)} : now;
}

void ReferenceText::splice(Ipt from, Ipt to, const std::u32string& with) {
    text_.replace(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from), with);
}

Ipt ReferenceText::insert(Ipt at, std::string_view raw, UndoRun run) {
    at = clamp(at);
    if (raw.empty()) {
        return at;
    }
    // Only an insert exactly at the end of the last run continues it; one anywhere else starts a
    // new run.
    const bool follows = run_raw_ && run_end_ == at;
    const Ipt from =
        follows && rewrites_last(*run_raw_, static_cast<unsigned char>(raw.front())) ? at - 1 : at;
    const bool joined = will_change(run, from);
    if (!follows) {
        run_raw_ = std::string();
        run_start_ = run_end_ = at;
    }
    *run_raw_ += raw;
    // Decodes the run from its start and replaces all it produced before. After "a\r" at 0, a "\n"
    // at 2 makes the run "a\r\n", which is still two characters, so the returned position stays 2.
    const std::u32string decoded = reference_decode(*run_raw_);
    splice(run_start_, run_end_, decoded);
    run_end_ = run_start_ + static_cast<Ipt>(decoded.size());
    typed(run, joined, from, run_end_);
    return run_end_;
}

Ipt ReferenceText::erase(Ipt at, Ipt count) {
    at = clamp(at);
    count = std::clamp<Ipt>(count, 0, length() - at);
    // Returns before will_change, so an erase of nothing keeps the redo steps and the open run.
    if (count == 0) {
        return 0;
    }
    will_change(UndoRun::Separate, at);
    // The run's bytes no longer match the text, and decoding them again would bring erased
    // characters back.
    run_raw_.reset();
    typing_.reset();
    splice(at, at + count, {});
    return count;
}

Ipt ReferenceText::replace(Ipt from, Ipt to, std::string_view raw) {
    from = clamp(from);
    // A `to` before `from` is raised to it, which turns the call into a plain insertion.
    to = std::clamp<Ipt>(to, from, length());
    if (from == to && raw.empty()) {
        return from;
    }
    will_change(UndoRun::Separate, from);
    typing_.reset();
    const std::u32string decoded = reference_decode(raw);
    splice(from, to, decoded);
    // The replacement starts a run of its own, so an insert at its end can finish its last
    // character.
    run_raw_ = std::string(raw);
    run_start_ = from;
    run_end_ = from + static_cast<Ipt>(decoded.size());
    return run_end_;
}

std::vector<Ipt> ReferenceText::matches(const std::u32string& pattern, Ipt from, Ipt to,
                                        CaseMode mode) const {
    auto same = [mode](char32_t a, char32_t b) {
        return mode == CaseMode::Sensitive ? a == b : fold_case(a) == fold_case(b);
    };
    std::vector<Ipt> found;
    const auto m = static_cast<Ipt>(pattern.size());
    // An empty pattern matches nothing, and a match must end at or before `to`.
    for (Ipt i = clamp(from); m > 0 && i + m <= clamp(to);) {
        bool hit = true;
        for (Ipt k = 0; k < m && hit; ++k) {
            hit =
                same(text_[static_cast<std::size_t>(i + k)], pattern[static_cast<std::size_t>(k)]);
        }
        if (hit) {
            found.push_back(i);
            // Matches do not overlap: "aa" in "aaaa" is found at 0 and 2.
            i += m;
        } else {
            ++i;
        }
    }
    return found;
}

std::optional<Match> ReferenceText::search(std::string_view pattern, Ipt from, Ipt to,
                                           CaseMode mode) const {
    const std::u32string p = reference_decode(pattern);
    const std::vector<Ipt> found = matches(p, from, to, mode);
    if (found.empty()) {
        return std::nullopt;
    }
    return Match{found.front(), static_cast<Ipt>(p.size())};
}

std::int64_t ReferenceText::change_all(std::string_view pattern, std::string_view with, Ipt from,
                                       Ipt to, CaseMode mode) {
    const std::u32string p = reference_decode(pattern);
    const std::u32string w = reference_decode(with);
    const std::vector<Ipt> found = matches(p, from, to, mode);
    if (found.empty()) {
        return 0;
    }
    will_change(UndoRun::Separate, found.front());
    run_raw_.reset();
    typing_.reset();
    // One pass over the text: what lies between the matches, with each match replaced.
    std::u32string changed;
    changed.reserve(text_.size() + found.size() * w.size());
    std::size_t copied = 0;
    for (const Ipt at : found) {
        // Match positions refer to the old text, which stays whole until the end. With "b" to "xy"
        // in "abab", the matches 1 and 3 copy "a" and "a" around the replacements, giving
        // "axyaxy".
        changed.append(text_, copied, static_cast<std::size_t>(at) - copied);
        changed += w;
        copied = static_cast<std::size_t>(at) + p.size();
    }
    changed.append(text_, copied);
    text_ = std::move(changed);
    return static_cast<std::int64_t>(found.size());
}

void ReferenceText::begin_group() {
    if (group_depth_++ == 0) {
        // No copy is saved yet, so a group without edits leaves no undo step. Nested groups only
        // change the depth and share the outermost step.
        group_opened_ = false;
        typing_.reset();
    }
}

void ReferenceText::end_group() {
    if (--group_depth_ == 0) {
        typing_.reset();
    }
}

void ReferenceText::break_run() {
    if (group_depth_ == 0) {
        typing_.reset();
    }
}

bool ReferenceText::undo() {
    if (undo_.empty()) {
        return false;
    }
    run_raw_.reset();
    typing_.reset();
    // The current text must be moved to the redo list before the saved one takes its place.
    redo_.push_back(std::move(text_));
    text_ = std::move(undo_.back());
    undo_.pop_back();
    return true;
}

bool ReferenceText::redo() {
    if (redo_.empty()) {
        return false;
    }
    run_raw_.reset();
    typing_.reset();
    undo_.push_back(std::move(text_));
    text_ = std::move(redo_.back());
    redo_.pop_back();
    return true;
}

void ReferenceText::reset_undo() {
    undo_.clear();
    redo_.clear();
    // With its saved copy gone, an open typing step must not be joined, or the next typing would
    // save nothing to undo.
    typing_.reset();
}

LineIndex ReferenceText::line_count() const {
    return 1 + std::count(text_.begin(), text_.end(), U'\n');
}

LineIndex ReferenceText::line_of(Ipt ipt) const {
    return std::count(text_.begin(), text_.begin() + clamp(ipt), U'\n');
}

Ipt ReferenceText::line_start(LineIndex line) const {
    line = std::clamp<LineIndex>(line, 0, line_count() - 1);
    Ipt i = 0;
    for (LineIndex seen = 0; seen < line; ++i) {
        seen += text_[static_cast<std::size_t>(i)] == U'\n' ? 1 : 0;
    }
    return i;
}

Ipt ReferenceText::line_length(LineIndex line) const {
    const Ipt start = line_start(line);
    const std::size_t end = text_.find(U'\n', static_cast<std::size_t>(start));
    return (end == std::u32string::npos ? length() : static_cast<Ipt>(end)) - start;
}

ByteCount ReferenceText::export_offset(Ipt ipt) const {
    ByteCount at = 0;
    for (Ipt i = 0; i < clamp(ipt); ++i) {
        at += unit_bytes(text_[static_cast<std::size_t>(i)]);
    }
    return at;
}

Ipt ReferenceText::ipt_at_export_offset(ByteCount offset) const {
    ByteCount at = 0;
    Ipt i = 0;
    for (; i < length(); ++i) {
        const ByteCount unit = unit_bytes(text_[static_cast<std::size_t>(i)]);
        // An offset inside a character or a CR LF gives the position before it: for "a\n", offset
        // 2 gives 1. A negative offset gives 0, one past the end the length.
        if (at + unit > offset) {
            break;
        }
        at += unit;
    }
    return i;
}

std::string ReferenceText::export_to(Ipt from, ByteCount size) const {
    std::string out;
    for (Ipt i = clamp(from); i < length(); ++i) {
        const char32_t c = text_[static_cast<std::size_t>(i)];
        // Stops at the first character that does not fit whole, even if a shorter one follows, so
        // a CR LF or a multi-byte character is never cut.
        if (static_cast<ByteCount>(out.size()) + unit_bytes(c) > size) {
            break;
        }
        out += c == U'\n' ? std::string("\r\n") : utf8(c);
    }
    return out;
}

} // namespace pm::mle::model
