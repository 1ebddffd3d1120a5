// UTF-8 decoding, repair and line-end conversion on any bytes, checked against an oracle that
// works out from code point ranges which byte sequences are well formed.
#include "base/utf8.h"

#include "fuzz_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

namespace utf8 = pm::utf8;
using fuzz::require;

enum class Form { None, Prefix, Whole };

// Whether `bytes` (not empty) is the whole UTF-8 encoding of a scalar value, a proper prefix of
// one, or neither. Decided without a table of lead bytes: the lead fixes the length, the bits
// still unknown range from all zeros to all ones, and some value of that range must be a
// scalar value that needs exactly that length.
Form form_of(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    std::size_t length = 0;
    char32_t minimum = 0;
    char32_t value = 0;
    if (lead < 0x80) {
        return bytes.size() == 1 ? Form::Whole : Form::None;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, minimum = 0x80, value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, minimum = 0x800, value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, minimum = 0x10000, value = lead & 0x07;
    } else {
        return Form::None;
    }
    if (bytes.size() > length) {
        return Form::None;
    }
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if ((c & 0xC0) != 0x80) {
            return Form::None;
        }
        value = (value << 6) | (c & 0x3F);
    }
    const auto unknown_bits = static_cast<unsigned>(6 * (length - bytes.size()));
    const char32_t lo = std::max<char32_t>(value << unknown_bits, minimum);
    const char32_t hi = std::min<char32_t>(((value + 1) << unknown_bits) - 1, 0x10FFFF);
    if (lo > hi || (lo >= 0xD800 && hi <= 0xDFFF)) {
        return Form::None;
    }
    return bytes.size() == length ? Form::Whole : Form::Prefix;
}

struct Walk {
    std::string repaired;
    bool all_valid = true;
};

// Decodes `text` step by step, checking each step against the oracle: a valid step is one
// whole encoding of the code point it gives, an invalid one is a maximal subpart (a prefix of
// an encoding, or one byte, that the next byte does not continue) and gives U+FFFD.
Walk walk(std::string_view text) {
    Walk w;
    while (!text.empty()) {
        const utf8::Decoded d = utf8::decode(text);
        require(d.length >= 1 && d.length <= text.size(), "a step takes 1..size bytes");
        const std::string_view unit = text.substr(0, d.length);
        if (d.validity == utf8::Validity::Valid) {
            require(form_of(unit) == Form::Whole, "a valid step is one whole encoding");
            std::array<char, 4> again{};
            require(utf8::encode(d.code_point, again.data()) == d.length &&
                        std::memcmp(again.data(), unit.data(), d.length) == 0,
                    "a valid step encodes back to its bytes");
        } else {
            require(d.code_point == utf8::kReplacement, "an invalid step gives U+FFFD");
            require(form_of(unit) != Form::Whole &&
                        (d.length == 1 || form_of(unit) == Form::Prefix),
                    "an invalid step is one byte or a prefix of an encoding");
            require(d.length == text.size() || form_of(text.substr(0, d.length + 1)) == Form::None,
                    "an invalid step is a maximal subpart");
            w.all_valid = false;
        }
        utf8::append(w.repaired, d.code_point);
        text.remove_prefix(d.length);
    }
    return w;
}

// What normalize must give for text that is already valid: CR, LF and NUL are never part of a
// multi-byte sequence, so a byte at a time is enough.
std::string convert(std::string_view valid, utf8::LineEnd line_end, utf8::NulByte nul) {
    const std::string_view eol = line_end == utf8::LineEnd::CrLf ? "\r\n" : "\n";
    std::string out;
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const char c = valid[i];
        if (line_end != utf8::LineEnd::Keep && (c == '\r' || c == '\n')) {
            out += eol;
            i += c == '\r' && i + 1 < valid.size() && valid[i + 1] == '\n' ? 1 : 0;
        } else if (c == '\0' && nul == utf8::NulByte::Symbol) {
            utf8::append(out, utf8::kNulSymbol);
        } else {
            out += c;
        }
    }
    return out;
}

void check_normalize(std::string_view text, const std::string& repaired) {
    using utf8::LineEnd;
    using utf8::NulByte;
    for (const LineEnd line_end : {LineEnd::Keep, LineEnd::Lf, LineEnd::CrLf}) {
        for (const NulByte nul : {NulByte::Keep, NulByte::Symbol}) {
            const std::string out = utf8::normalize(text, line_end, nul);
            require(utf8::is_valid(out), "normalize gives valid UTF-8");
            require(out == convert(repaired, line_end, nul), "normalize matches the oracle");
            require(utf8::normalize(out, line_end, nul) == out, "normalize is idempotent");
        }
    }
    const std::string lf = utf8::normalize(text, LineEnd::Lf);
    const std::string crlf = utf8::normalize(text, LineEnd::CrLf);
    require(utf8::normalize(lf, LineEnd::CrLf) == crlf, "LF then CR LF is CR LF");
    require(utf8::normalize(crlf, LineEnd::Lf) == lf, "LF to CR LF to LF keeps the text");
}

bool is_scalar(char32_t cp) {
    return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

// encode() of any 32-bit value: a scalar value round trips through decode() at the length its
// range needs, anything else is written as U+FFFD.
void check_encode(char32_t cp) {
    std::array<char, 4> buffer{};
    const std::size_t n = utf8::encode(cp, buffer.data());
    const std::string_view bytes(buffer.data(), n);
    const utf8::Decoded d = utf8::decode(bytes);
    const char32_t expected = is_scalar(cp) ? cp : utf8::kReplacement;
    const std::size_t length = expected < 0x80      ? 1
                               : expected < 0x800   ? 2
                               : expected < 0x10000 ? 3
                                                    : 4;
    require(n == length, "encode uses the shortest form");
    require(d.validity == utf8::Validity::Valid && d.code_point == expected && d.length == n,
            "encode then decode gives the code point back");
    std::string appended = "x";
    utf8::append(appended, cp);
    require(appended.substr(1) == bytes, "append writes what encode writes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const Walk w = walk(text);
    require(utf8::is_valid(text) == w.all_valid, "is_valid agrees with decode");
    const std::string repaired = utf8::repair(text);
    require(repaired == w.repaired, "repair replaces each invalid step by U+FFFD");
    require(utf8::is_valid(repaired), "repair gives valid UTF-8");
    require(utf8::repair(repaired) == repaired, "repair is idempotent");
    require(!w.all_valid || repaired == text, "repair leaves valid text alone");
    check_normalize(text, repaired);

    if (size >= 4) {
        std::uint32_t raw = 0;
        std::memcpy(&raw, data, sizeof raw);
        check_encode(static_cast<char32_t>(raw));
        check_encode(static_cast<char32_t>(raw % 0x110000));
    }
    return 0;
}
