// Latin-1 <-> UTF-8 for the STRING target.
#include "text_encoding.h"

#include "base/utf8.h"

#include <cstdint>

namespace pm::cliptext {

std::string latin1_to_utf8(std::string_view latin1) {
    std::string out;
    out.reserve(latin1.size() + latin1.size() / 8);
    for (const char c : latin1) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b < 0x80)
            out.push_back(c);
        else
            utf8::append(out, b);
    }
    return out;
}

std::string utf8_to_latin1(std::string_view utf8) {
    std::string latin1;
    latin1.reserve(utf8.size());
    while (!utf8.empty()) {
        // Each byte of an invalid unit is a '?' of its own, as each would be in Latin-1.
        const utf8::Decoded d = utf8::decode(utf8);
        if (d.validity == utf8::Validity::Invalid)
            latin1.append(d.length, '?');
        else
            latin1.push_back(d.code_point <= 0xff ? static_cast<char>(d.code_point) : '?');
        utf8.remove_prefix(d.length);
    }
    return latin1;
}

} // namespace pm::cliptext
