// Search: memmem within a leaf, byte filters for case-blind candidates, reads across leaves.
#include "mle/text_search.h"

#include "base/utf8.h"
#include "base/vector16.h"
#include "text/case_fold.h"

#include <algorithm>
#include <cstring>

namespace pm::mle {
namespace {

// Setting bit 5 makes an ASCII upper-case letter its lower case, and no other byte becomes
// a letter that way.
constexpr unsigned char kCaseBit = 0x20;

bool is_lower_ascii_letter(unsigned char c) {
    return c >= 'a' && c <= 'z';
}

// The simple case folding of an ASCII byte, inline: the scan folds a few bytes of every candidate.
unsigned char ascii_fold(unsigned char c) {
    // The subtraction wraps within a byte, so one compare checks both ends of the range: '@' gives
    // 255 and '[' gives 26, which fail, while 'Z' gives 25 and passes.
    return static_cast<unsigned char>(c - 'A') < 26 ? static_cast<unsigned char>(c | kCaseBit) : c;
}

} // namespace

// Reads the text byte by byte from a place, across leaf borders.
class Searcher::Reader {
public:
    // `pos` must not lie before the cursor's chunk, because reading only goes forward. The cursor
    // is copied, so the caller's own stays at its chunk.
    Reader(const ChunkCursor& cursor, ByteCount pos) : cursor_(cursor), pos_(pos) {}

    ByteCount pos() const { return pos_; }
    // The next byte, or -1 at the end of the text.
    int next() {
        // Loops until the chunk holds `pos_`, so a place exactly at a chunk's end moves on to the
        // next one. At the end of the text `pos_` stays unchanged.
        while (pos_ - cursor_.start().bytes >= static_cast<ByteCount>(cursor_.chunk().size())) {
            if (!cursor_.next()) {
                return -1;
            }
        }
        return static_cast<unsigned char>(cursor_.chunk()[pos_++ - cursor_.start().bytes]);
    }
    // The next code point, or -1 at the end.
    std::int64_t next_code_point() {
        // The reader must stand at the first byte of a character, since the sequence length is
        // taken from this byte.
        const int lead = next();
        // The -1 for the end of the text also leaves here.
        if (lead < 0x80) {
            return lead;
        }
        unsigned char bytes[4] = {static_cast<unsigned char>(lead)};
        const std::size_t length = utf8::sequence_length(bytes[0]);
        for (std::size_t i = 1; i < length; ++i) {
            bytes[i] = static_cast<unsigned char>(next());
        }
        return utf8::decode_at(bytes, length).code_point;
    }

private:
    ChunkCursor cursor_;
    ByteCount pos_;
};

bool Searcher::ByteSet::contains(unsigned char c) const {
    return any || std::find(values.begin(), values.end(), c) != values.end();
}

// Call this after `values` and `letter` are final: lanes() reads only the splats. With a letter,
// lane set 0 holds its lower case and is the only one used.
void Searcher::ByteSet::make_splats() {
    for (std::size_t i = 0; i < splats.size(); ++i) {
        std::memset(&splats[i], i == 0 && letter ? letter : values[i], sizeof(V16));
    }
}

// A matching lane has all its bits set. `any` is not looked at here, so the caller must test it
// first: an unfilled set would match only zero bytes.
V16 Searcher::ByteSet::lanes(V16 v) const {
    // For the letter 'k' (0x6B), 'K' (0x4B) with bit 5 set is 0x6B as well, so one compare finds
    // both cases.
    if (letter)
        return (V16)((v | kCaseBit) == splats[0]);
    return (V16)(v == splats[0]) | (V16)(v == splats[1]) | (V16)(v == splats[2]) |
           (V16)(v == splats[3]);
}

Searcher::Searcher(std::string_view pattern, CaseMode mode) : pattern_(pattern), mode_(mode) {
    length_ = scan::count(pattern_).cps;
    // The exact search uses only `pattern_`, so the folded form and the filters stay unset.
    if (mode_ == CaseMode::Sensitive) {
        return;
    }
    for (std::size_t i = 0; i < pattern_.size();) {
        const utf8::Decoded d = utf8::decode(std::string_view(pattern_).substr(i));
        folded_.push_back(fold_case(d.code_point));
        i += d.length;
    }
    // The filters: the first bytes that a match's first (and second) character can have.
    auto lead_bytes = [](char32_t folded, ByteSet& set) {
        std::vector<unsigned char> leads;
        bool all_ascii = true;
        for (char32_t member : fold_class(folded)) {
            char bytes[4];
            utf8::encode(member, bytes);
            const auto lead = static_cast<unsigned char>(bytes[0]);
            all_ascii = all_ascii && member < 0x80;
            if (std::find(leads.begin(), leads.end(), lead) == leads.end()) {
                leads.push_back(lead);
            }
        }
        // With more than four lead bytes the set keeps `any`, and the filter lets every byte
        // through.
        if (leads.size() <= set.values.size()) {
            set.any = false;
            for (std::size_t i = 0; i < set.values.size(); ++i) {
                // The last lead fills the unused slots, so that no stray zero is accepted: leads
                // 'a', 'A' become a, A, A, A.
                set.values[i] = leads[std::min(i, leads.size() - 1)];
            }
            const auto lower = static_cast<unsigned char>(leads[0] | kCaseBit);
            // A letter whose class also has a non-ASCII member fails this test. With k, K and the
            // Kelvin sign (U+212A, lead byte 0xE2) the leads are three separate values.
            const bool one_letter = is_lower_ascii_letter(lower) &&
                                    std::all_of(leads.begin(), leads.end(), [&](unsigned char b) {
                                        return (b | kCaseBit) == lower;
                                    });
            if (one_letter)
                set.letter = lower;
            set.make_splats();
        }
        return all_ascii;
    };
    // Lets ascii_folded_match() compare one byte of text with one folded character.
    folds_to_ascii_ =
        std::all_of(folded_.begin(), folded_.end(), [](char32_t c) { return c < 0x80; });
    // Needs a pattern that is not empty.
    const bool first_is_one_byte = lead_bytes(folded_[0], first_set_);
    // The second filter looks at the byte right after the first. If the first character could take
    // several bytes, that byte might be a continuation byte, and a real match would be dropped.
    if (first_is_one_byte && folded_.size() > 1) {
        lead_bytes(folded_[1], second_set_);
    }
}

// Inlined into the loop over candidates, which calls it once for every match.
[[gnu::always_inline]] inline std::size_t Searcher::next_candidate(std::string_view chunk,
                                                                   std::size_t from) const {
    // Every byte is then a candidate, continuation bytes included; folded_in_chunk() skips those.
    if (first_set_.any) {
        return from;
    }
    const char* p = chunk.data();
    const std::size_t n = chunk.size();
    const bool pair = !second_set_.any;
    std::size_t i = from;
    // The second load starts one byte later and so reads up to p[i + 16], which is why 17 bytes
    // must remain. With n = 40 the blocks at 0 and 16 are tested, and the loop below takes bytes
    // 32 to 39.
    for (; i + 17 <= n; i += 16) {
        V16 mask = first_set_.lanes(load16(p + i));
        if (pair) {
            mask &= second_set_.lanes(load16(p + i + 1));
        }
        const int lane = first_lane(mask);
        if (lane < 16) {
            return i + static_cast<std::size_t>(lane);
        }
    }
    for (; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        // The last byte's successor is in a later chunk, so the byte passes on the first filter
        // alone and the full comparison decides.
        const bool second_ok =
            !pair || i + 1 == n || second_set_.contains(static_cast<unsigned char>(p[i + 1]));
        if (first_set_.contains(c) && second_ok) {
            return i;
        }
    }
    return n;
}

// Compares character by character, because a match can differ from the pattern in bytes: the
// Kelvin sign takes three bytes where 'k' takes one. The end of the text counts as a mismatch.
bool Searcher::folded_match(Reader& reader) const {
    for (char32_t want : folded_) {
        const std::int64_t c = reader.next_code_point();
        if (c < 0 || fold_case(static_cast<char32_t>(c)) != want) {
            return false;
        }
    }
    return true;
}

std::optional<bool> Searcher::ascii_folded_match(std::string_view chunk, std::size_t c) const {
    // `c` must not exceed the chunk's size, or the unsigned difference wraps.
    if (!folds_to_ascii_ || chunk.size() - c < folded_.size()) {
        return std::nullopt;
    }
    bool equal = true;
    for (std::size_t i = 0; i < folded_.size(); ++i) {
        const auto byte = static_cast<unsigned char>(chunk[c + i]);
        // A non-ASCII character may still fold to an ASCII one, so only a Reader can decide.
        if (byte >= 0x80) {
            return std::nullopt;
        }
        equal = equal && ascii_fold(byte) == folded_[i];
    }
    return equal;
}

// False means undecided, not matched. Both bytes must be in this chunk and be ASCII for the test
// to say anything.
bool Searcher::ruled_out_early(std::string_view chunk, std::size_t c) const {
    if (c + 1 >= chunk.size()) {
        return false;
    }
    const auto first = static_cast<unsigned char>(chunk[c]);
    const auto second = static_cast<unsigned char>(chunk[c + 1]);
    if (first >= 0x80 || second >= 0x80) {
        return false;
    }
    return ascii_fold(first) != folded_[0] ||
           (folded_.size() > 1 && ascii_fold(second) != folded_[1]);
}

[[gnu::always_inline]] inline std::optional<ByteMatch>
Searcher::folded_in_chunk(const ChunkCursor& cursor, ByteCount pos, ByteCount to) const {
    const std::string_view chunk = cursor.chunk();
    const ByteCount start = cursor.start().bytes;
    // Candidates at or after `to` end the loop, as does the chunk's size, which next_candidate()
    // returns when it finds none.
    const auto end = static_cast<std::size_t>(
        std::min<ByteCount>(static_cast<ByteCount>(chunk.size()), to - start));
    std::size_t from = static_cast<std::size_t>(pos - start);
    for (std::size_t c; (c = next_candidate(chunk, from)) < end; from = c + 1) {
        // A Reader must not start inside a character.
        if (utf8::is_continuation(static_cast<unsigned char>(chunk[c])) ||
            ruled_out_early(chunk, c)) {
            continue;
        }
        const ByteCount at = start + static_cast<ByteCount>(c);
        if (const std::optional<bool> plain = ascii_folded_match(chunk, c)) {
            const ByteCount match_end = at + static_cast<ByteCount>(folded_.size());
            // A match that runs past `to` is refused although it starts before it.
            if (*plain && match_end <= to) {
                return ByteMatch{at, match_end};
            }
            continue;
        }
        Reader reader(cursor, at);
        if (folded_match(reader) && reader.pos() <= to) {
            return ByteMatch{at, reader.pos()};
        }
    }
    return std::nullopt;
}

// No check for character boundaries is needed: a UTF-8 pattern begins with a lead byte, which
// never equals a continuation byte.
std::optional<ByteMatch> Searcher::exact_in_chunk(const ChunkCursor& cursor, ByteCount pos,
                                                  ByteCount to) const {
    const std::string_view chunk = cursor.chunk();
    const ByteCount start = cursor.start().bytes;
    const auto size = static_cast<ByteCount>(chunk.size());
    const auto m = static_cast<ByteCount>(pattern_.size());
    const ByteCount from = pos - start;
    const ByteCount inside_end = std::min(size, to - start);
    if (inside_end - from >= m) {
        const void* hit = memmem(chunk.data() + from, static_cast<std::size_t>(inside_end - from),
                                 pattern_.data(), pattern_.size());
        if (hit != nullptr) {
            const ByteCount at = start + (static_cast<const char*>(hit) - chunk.data());
            return ByteMatch{at, at + m};
        }
    }
    // A match crossing this chunk's end would also cross `to`.
    if (start + size >= to) {
        return std::nullopt;
    }
    // Matches that begin in this chunk and end in a later one.
    for (ByteCount c = std::max(from, size - m + 1); c < size; ++c) {
        const auto in_chunk = static_cast<std::size_t>(size - c);
        if (std::memcmp(chunk.data() + c, pattern_.data(), in_chunk) != 0) {
            continue;
        }
        Reader reader(cursor, start + size);
        std::size_t j = in_chunk;
        // The -1 at the end of the text equals no byte, so it stops the comparison.
        while (j < pattern_.size() && reader.next() == static_cast<unsigned char>(pattern_[j])) {
            ++j;
        }
        if (j == pattern_.size() && start + c + m <= to) {
            return ByteMatch{start + c, start + c + m};
        }
    }
    return std::nullopt;
}

// Inlined into the scan, as the case-blind search is into it: a scan over a million matches
// enters them once for each.
[[gnu::always_inline]] inline std::optional<ByteMatch>
Searcher::first_in_chunk(const ChunkCursor& cursor, ByteCount pos, ByteCount to) const {
    return mode_ == CaseMode::Sensitive ? exact_in_chunk(cursor, pos, to)
                                        : folded_in_chunk(cursor, pos, to);
}

void Searcher::scan(const TextTree& tree, ByteCount from, ByteCount starts_before, ByteCount to,
                    const std::function<bool(const ByteMatch&)>& on_match) const {
    starts_before = std::min(starts_before, to);
    if (from >= starts_before) {
        return;
    }
    ChunkCursor cursor(tree, from);
    ByteCount pos = from;
    while (pos < starts_before) {
        // The last match may have ended several chunks further on.
        while (pos >= cursor.start().bytes + static_cast<ByteCount>(cursor.chunk().size())) {
            if (!cursor.next()) {
                return;
            }
        }
        if (const auto match = first_in_chunk(cursor, pos, to)) {
            // The chunk search is bounded by `to`, so it can find a match that starts too late;
            // later ones would start later still.
            if (match->start >= starts_before || !on_match(*match)) {
                return;
            }
            // Going on from the end keeps matches apart: "aa" is found once in "aaa". The scan
            // advances only because a match is never empty.
            pos = match->end;
        } else {
            pos = cursor.start().bytes + static_cast<ByteCount>(cursor.chunk().size());
        }
    }
}

std::optional<ByteMatch> Searcher::first(const TextTree& tree, ByteCount from,
                                         ByteCount starts_before, ByteCount to) const {
    std::optional<ByteMatch> found;
    // Returning false stops the scan at the first match; without one, `found` stays empty.
    scan(tree, from, starts_before, to, [&](const ByteMatch& m) {
        found = m;
        return false;
    });
    return found;
}

} // namespace pm::mle
