// The X11 agent's STRING conversions on any bytes: Latin-1 to UTF-8 is valid and exact both
// ways, and UTF-8 to Latin-1 keeps every character it can and marks each one it cannot.
#include "base/utf8.h"
#include "base/utf8_scan.h"
#include "cliptext/text_encoding.h"

#include "fuzz_check.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using fuzz::require;
namespace utf8 = pm::utf8;

// What utf8_to_latin1 must give, built on pm's own decoder: a code point up to U+00FF is its
// byte, a higher one is one '?', and each byte of an ill-formed sequence is a '?' of its own
// (the bytes after a maximal subpart's first are continuation bytes, which start nothing).
std::string expected_latin1(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const utf8::Decoded d = utf8::decode(text);
        if (d.validity == utf8::Validity::Invalid) {
            out.append(d.length, '?');
        } else {
            out += d.code_point <= 0xFF ? static_cast<char>(d.code_point) : '?';
        }
        text.remove_prefix(d.length);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<std::uint8_t>(c) < 0x80; });
    require(pm::utf8::is_ascii(text) == ascii, "is_ascii says whether every byte is below 0x80");

    const std::string from_latin1 = pm::cliptext::latin1_to_utf8(text);
    require(utf8::is_valid(from_latin1), "Latin-1 becomes valid UTF-8");
    const auto high = static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return static_cast<std::uint8_t>(c) >= 0x80; }));
    require(from_latin1.size() == size + high, "each high byte becomes two bytes, others one");
    require(pm::cliptext::utf8_to_latin1(from_latin1) == text, "Latin-1 to UTF-8 and back is exact");

    const std::string to_latin1 = pm::cliptext::utf8_to_latin1(text);
    require(to_latin1 == expected_latin1(text), "UTF-8 to Latin-1 keeps or marks each character");
    require(!ascii || (from_latin1 == text && to_latin1 == text), "ASCII reads the same in both");
    return 0;
}
