// UTF-8 encoding, and where a text may be cut.
#include "base/utf8.h"

namespace pm::utf8 {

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

std::size_t boundary_at_or_before(std::string_view text, std::size_t offset) {
    if (offset >= text.size())
        return text.size();
    // A continuation byte (10xxxxxx) never starts a character; at most three precede a lead.
    std::size_t cut = offset;
    while (cut > 0 && offset - cut < 3 && is_continuation(static_cast<unsigned char>(text[cut])))
        --cut;
    // Stray continuation bytes, or a sequence that ends before the offset, are no character
    // to keep whole.
    if (is_continuation(static_cast<unsigned char>(text[cut])) ||
        cut + decode(text.substr(cut)).length <= offset)
        return offset;
    return cut;
}

} // namespace pm::utf8
