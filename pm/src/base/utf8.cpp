// UTF-8 validation, repair and line-end conversion: eight bytes at a time past the bytes that need
// no change.
#include "base/utf8.h"

#include "base/large_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace pm::utf8 {
namespace {

// The bytes allowed after each lead byte (Unicode's table of well-formed byte sequences):
// the second byte's range depends on the lead, every later byte is 80..BF.
struct LeadRule {
    std::uint8_t trail_count;
    std::uint8_t second_low;
    std::uint8_t second_high;
    std::uint8_t value_mask;
};

constexpr LeadRule lead_rule(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF)
        return {1, 0x80, 0xBF, 0x1F};
    if (lead == 0xE0)
        return {2, 0xA0, 0xBF, 0x0F};
    if (lead == 0xED) // U+D800..U+DFFF are surrogates, never encoded
        return {2, 0x80, 0x9F, 0x0F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {2, 0x80, 0xBF, 0x0F};
    if (lead == 0xF0)
        return {3, 0x90, 0xBF, 0x07};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {3, 0x80, 0xBF, 0x07};
    if (lead == 0xF4) // nothing past U+10FFFF
        return {3, 0x80, 0x8F, 0x07};
    return {0, 0, 0, 0}; // 80..C1 and F5..FF never start a sequence
}

// lead_rule looked up rather than worked out: decoding is on normalize's path for every
// character past U+007F.
constexpr auto kLeadRules = [] {
    std::array<LeadRule, 256> rules{};
    for (std::size_t lead = 0; lead < rules.size(); ++lead)
        rules[lead] = lead_rule(static_cast<unsigned char>(lead));
    return rules;
}();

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

constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
// Already a stop, being high: a byte class that is not asked for matches this one instead.
constexpr unsigned char kNoStop = 0x80;

// Where a scan stops besides every byte >= 0x80: CR and LF when line ends are converted, NUL
// when NULs are.
struct Stops {
    Stops(LineEnd line_end, NulByte nul_byte)
        : line_ends(line_end != LineEnd::Keep), nul(nul_byte == NulByte::Symbol),
          cr(kEveryByte * (line_ends ? '\r' : kNoStop)),
          lf(kEveryByte * (line_ends ? '\n' : kNoStop)), zero(kEveryByte * (nul ? 0 : kNoStop)) {}

    bool line_ends;
    bool nul;
    std::uint64_t cr;
    std::uint64_t lf;
    std::uint64_t zero;
};

// The high bit of every byte of `w` that equals the byte repeated in `b`. A borrow can flag a
// byte above a real match, never below one, so the lowest flag and "any flag" are exact.
constexpr std::uint64_t bytes_equal(std::uint64_t w, std::uint64_t b) {
    const std::uint64_t x = w ^ b;
    return (x - kEveryByte) & ~x & kHighBits;
}

// Index (0..8) of the first of the eight bytes at `p` to stop at; 8 when there is none.
unsigned first_stop(const unsigned char* p, const Stops& s) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big)
        w = __builtin_bswap64(w); // the first byte goes lowest, where countr_zero looks first
    const std::uint64_t hits =
        (w & kHighBits) | bytes_equal(w, s.cr) | bytes_equal(w, s.lf) | bytes_equal(w, s.zero);
    return static_cast<unsigned>(std::countr_zero(hits)) / 8;
}

// Copies p[i, end) to `out` (unless null) up to the first byte to stop at, and returns that
// byte's index, or `end`. Eight bytes at a time, so up to 8 bytes past the copy are written.
std::size_t copy_plain(const unsigned char* p, std::size_t i, std::size_t end, const Stops& s,
                       unsigned char* out) {
    const std::size_t start = i;
    for (; i + 8 <= end; i += 8) {
        if (out)
            std::memcpy(out + (i - start), p + i, 8);
        if (const unsigned k = first_stop(p + i, s); k < 8)
            return i + k;
    }
    if (i == end)
        return end;
    unsigned char tail[8];
    std::memset(tail, ' ', sizeof tail); // never a stop
    std::memcpy(tail, p + i, end - i);
    if (out)
        std::memcpy(out + (i - start), tail, sizeof tail);
    return std::min<std::size_t>(i + first_stop(tail, s), end);
}

// The result of normalize, gathered in a block small enough to stay in the cache and appended to
// the text a block at a time: std::string::append costs more than the copy itself for the short
// runs between line ends, and sizing the text up front would write all of it one extra time.
class Output {
public:
    explicit Output(std::size_t expected) : text_(reserve_large_text(expected)) {}

    // copy_plain into the block; stops early, on a byte that needs no change, when it is full.
    std::size_t copy_plain(const unsigned char* p, std::size_t i, std::size_t end, const Stops& s) {
        const std::size_t stop =
            utf8::copy_plain(p, i, std::min(end, i + (kBlock - used_)), s, block_ + used_);
        used_ += stop - i;
        flush_if_full();
        return stop;
    }
    // Puts the first `size` (at most 4) of the 4 bytes at `bytes`: a copy of a fixed size costs
    // far less than one sized to the byte.
    void put(const unsigned char* bytes, std::size_t size) {
        std::memcpy(block_ + used_, bytes, kMaxPut);
        used_ += size;
        flush_if_full();
    }
    std::string take() && {
        flush();
        return std::move(text_);
    }

private:
    static constexpr std::size_t kBlock = 16384;
    static constexpr std::size_t kMaxPut = 4;

    void flush_if_full() {
        if (used_ >= kBlock)
            flush();
    }
    void flush() {
        text_.append(reinterpret_cast<const char*>(block_), used_);
        used_ = 0;
    }

    std::string text_;
    std::size_t used_ = 0; // always below kBlock between calls
    unsigned char block_[kBlock + std::max<std::size_t>(8, kMaxPut)];
};

// What normalize puts, each padded to the 4 bytes that Output::put copies.
struct Piece {
    unsigned char bytes[4];
    std::size_t size;
};
constexpr Piece kReplacementUtf8{{0xEF, 0xBF, 0xBD}, 3};
constexpr Piece kNulSymbolUtf8{{0xE2, 0x90, 0x80}, 3};
constexpr Piece kCrLf{{'\r', '\n'}, 2};
constexpr Piece kLf{{'\n'}, 1};

} // namespace

Decoded decode(std::string_view text) {
    return decode_at(reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

std::size_t encode(char32_t cp, char* out) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
        cp = kReplacement;
    auto put = [out](std::size_t i, char32_t bits) { out[i] = static_cast<char>(bits); };
    if (cp < 0x80) {
        put(0, cp);
        return 1;
    }
    if (cp < 0x800) {
        put(0, 0xC0 | (cp >> 6));
        put(1, 0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        put(0, 0xE0 | (cp >> 12));
        put(1, 0x80 | ((cp >> 6) & 0x3F));
        put(2, 0x80 | (cp & 0x3F));
        return 3;
    }
    put(0, 0xF0 | (cp >> 18));
    put(1, 0x80 | ((cp >> 12) & 0x3F));
    put(2, 0x80 | ((cp >> 6) & 0x3F));
    put(3, 0x80 | (cp & 0x3F));
    return 4;
}

void append(std::string& text, char32_t cp) {
    char bytes[4];
    text.append(bytes, encode(cp, bytes));
}

bool is_valid(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    const Stops stops(LineEnd::Keep, NulByte::Keep);
    for (std::size_t i = copy_plain(p, 0, n, stops, nullptr); i < n;
         i = copy_plain(p, i, n, stops, nullptr)) {
        const Decoded d = decode_at(p + i, n - i);
        if (d.validity == Validity::Invalid)
            return false;
        i += d.length;
    }
    return true;
}

std::string normalize(std::string_view text, LineEnd line_end, NulByte nul) {
    const Stops stops(line_end, nul);
    const Piece& eol = line_end == LineEnd::CrLf ? kCrLf : kLf;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // Room for a CR before one byte in sixteen, which covers the usual text without regrowing;
    // a reserve that is not written costs no memory.
    Output out(n + (line_end == LineEnd::CrLf ? n / 16 : 0));
    std::size_t i = 0;
    while (i < n) {
        i = out.copy_plain(p, i, n, stops);
        if (i == n)
            break;
        const unsigned char c = p[i];
        if (c >= 0x80) {
            // Multi-byte characters come in runs (the words of a script): taken one after
            // another here instead of going back to the scan for each.
            do {
                const Decoded d = decode_at(p + i, n - i);
                if (d.validity == Validity::Invalid) {
                    out.put(kReplacementUtf8.bytes, kReplacementUtf8.size);
                } else if (n - i >= 4) {
                    out.put(p + i, d.length);
                } else {
                    Piece last{};
                    std::memcpy(last.bytes, p + i, d.length);
                    out.put(last.bytes, d.length);
                }
                i += d.length;
            } while (i < n && p[i] >= 0x80);
        } else if (stops.line_ends && (c == '\r' || c == '\n')) {
            out.put(eol.bytes, eol.size);
            i += (c == '\r' && i + 1 < n && p[i + 1] == '\n') ? 2 : 1;
        } else if (stops.nul && c == 0) {
            out.put(kNulSymbolUtf8.bytes, kNulSymbolUtf8.size);
            ++i;
        }
        // Otherwise the block filled up in front of a byte that needs no change: copied next.
    }
    return std::move(out).take();
}

std::size_t boundary_at_or_before(std::string_view text, std::size_t offset) {
    if (offset >= text.size())
        return text.size();
    // A continuation byte (10xxxxxx) never starts a character; at most three precede a lead.
    std::size_t cut = offset;
    while (cut > 0 && offset - cut < 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    // Stray continuation bytes, or a sequence that ends before the offset, are no character
    // to keep whole.
    if ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80 ||
        cut + decode(text.substr(cut)).length <= offset)
        return offset;
    return cut;
}

} // namespace pm::utf8
