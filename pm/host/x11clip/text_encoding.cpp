// Latin-1 <-> UTF-8 for the STRING target.
#include "text_encoding.h"

#include <algorithm>
#include <cstdint>

namespace pm::x11 {

namespace {

// Length of the valid UTF-8 sequence at the start of s, with its code point; 0 when invalid.
std::size_t decode_utf8(std::string_view s, char32_t& code_point) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    // Reads the first byte unchecked, so s must not be empty; the loop in utf8_to_latin1
    // guarantees that.
    const std::uint8_t lead = byte(0);
    std::size_t length;
    char32_t value;
    char32_t minimum;
    if (lead < 0x80) {
        code_point = lead;
        return 1;
    } else if ((lead & 0xe0) == 0xc0) {
        // minimum is the smallest code point that needs this length: C0 80 decodes to 0, below
        // 0x80, and is rejected further down.
        length = 2, value = lead & 0x1f, minimum = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3, value = lead & 0x0f, minimum = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop, which would otherwise read past the end of a sequence cut short.
    if (s.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xc0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (byte(i) & 0x3f);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (value < minimum || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) {
        return 0;
    }
    code_point = value;
    return length;
}

} // namespace

// True for an empty text.
bool is_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<std::uint8_t>(c) < 0x80; });
}

std::string latin1_to_utf8(std::string_view latin1) {
    std::string utf8;
    // Only a guess: the string grows further when more than one byte in eight is non-ASCII.
    utf8.reserve(latin1.size() + latin1.size() / 8);
    for (const char c : latin1) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b < 0x80) {
            utf8.push_back(c);
        } else {
            // b >> 6 is 2 or 3 here, so the lead is C2 or C3: E9 becomes C3 A9.
            utf8.push_back(static_cast<char>(0xc0 | (b >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (b & 0x3f)));
        }
    }
    return utf8;
}

std::string utf8_to_latin1(std::string_view utf8) {
    std::string latin1;
    // Enough for any input, since each pass consumes at least one byte and writes exactly one.
    latin1.reserve(utf8.size());
    while (!utf8.empty()) {
        char32_t code_point = 0;
        const std::size_t length = decode_utf8(utf8, code_point);
        // A valid character above U+00FF gives one '?', invalid input one per byte skipped: E2 82
        // AC gives one, a cut-off E2 82 two.
        latin1.push_back(length != 0 && code_point <= 0xff ? static_cast<char>(code_point) : '?');
        utf8.remove_prefix(length != 0 ? length : 1);
    }
    return latin1;
}

} // namespace pm::x11
