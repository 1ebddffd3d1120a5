// UTF-8: the one rule for well-formed sequences, code point decode/encode, validation, repair
// and line-end conversion of whole texts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace pm::utf8 {

inline constexpr char32_t kReplacement = U'\uFFFD';
// SYMBOL FOR NULL: what a NUL byte becomes where a text must stay a C string.
inline constexpr char32_t kNulSymbol = U'\u2400';

enum class Validity : std::uint8_t { Valid, Invalid };

// The bytes allowed after each lead byte (Unicode's table of well-formed byte sequences): the
// second byte's range depends on the lead, every later byte is 80..BF. A byte that starts no
// sequence (80..C1, F5..FF) has no trail bytes: it is an invalid unit of its own.
struct LeadRule {
    std::uint8_t trail_count;
    std::uint8_t second_low;
    std::uint8_t second_high;
    std::uint8_t value_mask;
};

constexpr LeadRule lead_rule(unsigned char lead) {
    if (lead < 0x80)
        return {0, 0, 0, 0x7F};
    if (lead >= 0xC2 && lead <= 0xDF)
        return {1, 0x80, 0xBF, 0x1F};
    if (lead == 0xE0) // shorter forms of U+0000..U+07FF are overlong
        return {2, 0xA0, 0xBF, 0x0F};
    if (lead == 0xED) // U+D800..U+DFFF are surrogates, never encoded
        return {2, 0x80, 0x9F, 0x0F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {2, 0x80, 0xBF, 0x0F};
    if (lead == 0xF0) // shorter forms of U+0000..U+FFFF are overlong
        return {3, 0x90, 0xBF, 0x07};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {3, 0x80, 0xBF, 0x07};
    if (lead == 0xF4) // nothing past U+10FFFF
        return {3, 0x80, 0x8F, 0x07};
    return {0, 0, 0, 0};
}

// lead_rule looked up rather than worked out: every step over a character past U+007F asks.
inline constexpr auto kLeadRules = [] {
    std::array<LeadRule, 256> rules{};
    for (std::size_t lead = 0; lead < rules.size(); ++lead)
        rules[lead] = lead_rule(static_cast<unsigned char>(lead));
    return rules;
}();

// The length of the sequence that `lead` starts if the text is well formed; 1 for a byte that
// starts none. Enough to step over text known to be valid (the edit control's store); decode()
// is for text that may not be. Worked out rather than looked up: a step over a text one
// character at a time waits on it, and compares are quicker than a second load; the table
// checks it below.
constexpr std::size_t sequence_length(unsigned char lead) {
    if (lead < 0xC2)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return lead < 0xF5 ? 4 : 1;
}
static_assert([] {
    for (std::size_t lead = 0; lead < kLeadRules.size(); ++lead)
        if (sequence_length(static_cast<unsigned char>(lead)) != kLeadRules[lead].trail_count + 1u)
            return false;
    return true;
}());

// A byte 10xxxxxx: never the first byte of a character.
constexpr bool is_continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// One step of decoding: the code point at the start of a text and how many bytes it took.
// An invalid sequence decodes as U+FFFD over its maximal subpart (the longest start of a
// well-formed sequence, at least one byte), the unit Unicode recommends replacing; `validity`
// tells it apart from a real U+FFFD in the text.
struct Decoded {
    char32_t code_point = kReplacement;
    std::uint8_t length = 1;
    Validity validity = Validity::Invalid;
};

// Decodes the `n` (at least 1) bytes at `p`; inline, being on the path of every character past
// U+007F that is repaired, measured or drawn.
inline Decoded decode_at(const unsigned char* p, std::size_t n) {
    if (p[0] < 0x80)
        return {p[0], 1, Validity::Valid};
    const LeadRule rule = kLeadRules[p[0]];
    if (rule.trail_count == 0)
        return {};
    char32_t cp = p[0] & rule.value_mask;
    unsigned char low = rule.second_low;
    unsigned char high = rule.second_high;
    for (std::uint8_t k = 1; k <= rule.trail_count; ++k) {
        if (k >= n || p[k] < low || p[k] > high)
            return {kReplacement, k, Validity::Invalid};
        cp = (cp << 6) | (p[k] & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {cp, static_cast<std::uint8_t>(rule.trail_count + 1), Validity::Valid};
}

// The length of the character at `p` (3 bytes readable there) when it is one of the usual ones:
// two bytes, or three past U+0FFF and outside the surrogates; 0 for anything else, which
// decode_at then decides. Steps over the words of a script quicker than decode_at.
inline std::size_t usual_sequence_length(const unsigned char* p) {
    if (!is_continuation(p[1]))
        return 0;
    if (p[0] >= 0xC2 && p[0] <= 0xDF)
        return 2;
    if (p[0] >= 0xE1 && p[0] <= 0xEF && p[0] != 0xED && is_continuation(p[2]))
        return 3;
    return 0;
}

// Decodes the code point at the start of `text`, which must not be empty.
inline Decoded decode(std::string_view text) {
    return decode_at(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// Whether `d`, decoded from the start of `text`, is invalid only because `text` ends there: an
// unfinished sequence that more bytes could still complete.
inline bool is_cut_short(std::string_view text, const Decoded& d) {
    return d.validity == Validity::Invalid && d.length == text.size() &&
           sequence_length(static_cast<unsigned char>(text[0])) > d.length;
}

// Writes the UTF-8 form of `cp` to `out` (room for 4 bytes) and returns its length. A
// surrogate or a value past U+10FFFF is written as U+FFFD.
std::size_t encode(char32_t cp, char* out);
void append(std::string& text, char32_t cp);

bool is_valid(std::string_view text);

// The largest offset <= `offset` (clamped to the text's size) that does not fall inside a
// character's sequence: where a text may be cut without splitting a character. In valid text
// that is the offset with the continuation bytes before it taken back.
std::size_t boundary_at_or_before(std::string_view text, std::size_t offset);

// The line end a converted text gets. Keep leaves CR and LF bytes alone; Lf and CrLf turn every
// line end (CR LF, LF, or a lone CR) into that one.
enum class LineEnd : std::uint8_t { Keep, Lf, CrLf };
// What a NUL byte becomes: kept, or U+2400 so that the text stays one C string.
enum class NulByte : std::uint8_t { Keep, Symbol };

// normalize() over a text that comes in pieces, such as the chunks of a transfer, converted as
// they come: the pieces added in order give exactly what normalize() gives for them joined,
// with a CR LF or a character split between two pieces joined again.
class Normalizer {
public:
    // expected_bytes: about how many bytes will be added, so that the result is made large
    // enough at once. The result is written into `room` when it is large enough for that (a
    // buffer used before, whose memory is mapped already).
    Normalizer(LineEnd line_end, NulByte nul, std::size_t expected_bytes, std::string room = {});
    ~Normalizer();
    // Owns its output.
    Normalizer(Normalizer&&) noexcept;
    Normalizer& operator=(Normalizer&&) noexcept;

    void add(std::string_view piece);
    // The converted text, an unfinished sequence at its end repaired; the normalizer is spent.
    std::string take() &&;

    // Where the converted text is gathered; known only to the conversion.
    class Output;

private:
    using Convert = void (*)(Output& out, std::string_view text);

    // Decides the unit begun by the held bytes with the start of `piece`; returns how many of
    // the piece's bytes it took.
    std::size_t finish_held(std::string_view piece);
    // How many bytes at the end of `piece` the next piece may still continue.
    std::size_t open_tail(std::string_view piece) const;

    std::unique_ptr<Output> out_;
    Convert convert_;
    bool holds_cr_; // a CR at a piece's end waits for the next: it may be the first half of CR LF
    // The end of the last piece, not yet converted: an unfinished sequence or a CR.
    std::array<char, 4> held_{};
    std::size_t held_size_ = 0;
};

// `text` as valid UTF-8 (each maximal invalid subpart replaced by U+FFFD) with its line ends
// and NULs converted as asked. One pass; runs that need no change are copied as blocks.
std::string normalize(std::string_view text, LineEnd line_end, NulByte nul = NulByte::Keep);

inline std::string repair(std::string_view text) {
    return normalize(text, LineEnd::Keep);
}

} // namespace pm::utf8
