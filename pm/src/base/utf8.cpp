// UTF-8 validation, repair and line-end conversion: block copies of the runs that need no change.
#include "base/utf8.h"

#include <algorithm>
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

inline Decoded decode_at(const unsigned char* p, std::size_t n) {
    if (p[0] < 0x80)
        return {p[0], 1, Validity::Valid};
    const LeadRule rule = lead_rule(p[0]);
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
// Every byte that can need a conversion (NUL, LF, CR) lies below this.
constexpr unsigned char kLowestPlainControl = 0x0E;

struct Specials {
    bool line_ends;
    bool nul;

    bool any() const { return line_ends || nul; }
    bool has(unsigned char c) const {
        return (line_ends && (c == '\r' || c == '\n')) || (nul && c == 0);
    }
};

// Length of the start of p[0, n) that is valid UTF-8 without special bytes: what normalize
// copies as it is. Eight ASCII bytes at a time while none of them is high or low enough to
// need a closer look.
std::size_t plain_span(const unsigned char* p, std::size_t n, Specials specials) {
    const std::uint64_t low = specials.any() ? kLowestPlainControl : 0;
    std::size_t i = 0;
    while (i < n) {
        for (; i + 8 <= n; i += 8) {
            std::uint64_t w;
            std::memcpy(&w, p + i, sizeof w);
            // High bit set in any byte, or any byte below `low` (exact for low <= 0x80).
            if (((w | ((w - kEveryByte * low) & ~w)) & kHighBits) != 0)
                break;
        }
        if (i == n)
            break;
        const unsigned char c = p[i];
        if (c < 0x80) {
            if (specials.has(c))
                return i;
            ++i;
            continue;
        }
        const Decoded d = decode_at(p + i, n - i);
        if (d.validity == Validity::Invalid)
            return i;
        i += d.length;
    }
    return n;
}

// The result of normalize, written through a pointer: std::string::append costs more than the
// copy itself for the short runs between line ends.
class Output {
public:
    explicit Output(std::size_t expected) { text_.resize(expected); }

    void put(std::string_view bytes) {
        if (bytes.size() > text_.size() - used_)
            text_.resize(std::max(text_.size() * 2, used_ + bytes.size()));
        std::memcpy(text_.data() + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
    }
    std::string take() && {
        text_.resize(used_);
        return std::move(text_);
    }

private:
    std::string text_;
    std::size_t used_ = 0;
};

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";
constexpr std::string_view kNulSymbolUtf8 = "\xE2\x90\x80";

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
    return plain_span(p, text.size(), {false, false}) == text.size();
}

std::string normalize(std::string_view text, LineEnd line_end, NulByte nul) {
    const Specials specials{line_end != LineEnd::Keep, nul == NulByte::Symbol};
    const std::string_view eol = line_end == LineEnd::CrLf ? "\r\n" : "\n";
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    // Room for every LF that gains a CR, so that the usual text is written without regrowing.
    Output out(n + (line_end == LineEnd::CrLf ? std::count(text.begin(), text.end(), '\n') : 0));
    std::size_t i = 0;
    while (i < n) {
        const std::size_t run = plain_span(p + i, n - i, specials);
        out.put(text.substr(i, run));
        i += run;
        if (i == n)
            break;
        const unsigned char c = p[i];
        if (c == '\r' || c == '\n') {
            out.put(eol);
            i += (c == '\r' && i + 1 < n && p[i + 1] == '\n') ? 2 : 1;
        } else if (c == 0) {
            out.put(kNulSymbolUtf8);
            ++i;
        } else {
            out.put(kReplacementUtf8);
            i += decode_at(p + i, n - i).length;
        }
    }
    return std::move(out).take();
}

} // namespace pm::utf8
