// The awkward UTF-8 byte sequences as one table, which the tests of every text user read: how
// each sequence decodes unit by unit, what repair makes of it, whether its end is unfinished.
#pragma once

#include "base/utf8.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace awkward_utf8 {

using pm::utf8::kReplacement;
using pm::utf8::Validity;
using namespace std::string_literals;

// One unit of decoding: a character, or an invalid unit (a maximal subpart) that repair turns
// into one U+FFFD.
struct Unit {
    std::uint8_t length;
    char32_t code_point; // kReplacement for an invalid unit
    Validity validity;
};

constexpr Unit bad(std::uint8_t length) {
    return {length, kReplacement, Validity::Invalid};
}
constexpr Unit ok(std::uint8_t length, char32_t cp) {
    return {length, cp, Validity::Valid};
}

enum class End : bool { Closed, CutShort };

struct Row {
    const char* name;
    std::string bytes;
    std::vector<Unit> units;
    std::string repaired;
    End end = End::Closed;
};

inline const std::string R = "\xEF\xBF\xBD";

inline const Row kRows[] = {
    {"NUL is a character", "\0"s, {ok(1, 0)}, "\0"s},
    {"DEL", "\x7F", {ok(1, 0x7F)}, "\x7F"},
    {"stray continuation", "\x80", {bad(1)}, R},
    {"stray continuations, each its own", "\x80\xBF", {bad(1), bad(1)}, R + R},
    {"C0 overlong NUL", "\xC0\x80", {bad(1), bad(1)}, R + R},
    {"C1 overlong", "\xC1\xBF", {bad(1), bad(1)}, R + R},
    {"C2 at the end", "\xC2", {bad(1)}, R, End::CutShort},
    {"C2 before ASCII", "\xC2\x41", {bad(1), ok(1, 'A')}, R + "A"},
    {"smallest two bytes", "\xC2\x80", {ok(2, 0x80)}, "\xC2\x80"},
    {"E0 overlong", "\xE0\x80\x80", {bad(1), bad(1), bad(1)}, R + R + R},
    {"E0 at the end", "\xE0\xA0", {bad(2)}, R, End::CutShort},
    {"smallest three bytes", "\xE0\xA0\x80", {ok(3, 0x800)}, "\xE0\xA0\x80"},
    {"last before the surrogates", "\xED\x9F\xBF", {ok(3, 0xD7FF)}, "\xED\x9F\xBF"},
    {"high surrogate", "\xED\xA0\x80", {bad(1), bad(1), bad(1)}, R + R + R},
    {"low surrogate", "\xED\xBF\xBF", {bad(1), bad(1), bad(1)}, R + R + R},
    {"a real U+FFFD", "\xEF\xBF\xBD", {ok(3, 0xFFFD)}, R},
    {"three bytes cut by a lead", "\xEF\xBF\xC2\x80", {bad(2), ok(2, 0x80)}, R + "\xC2\x80"},
    {"F0 overlong", "\xF0\x8F\xBF\xBF", {bad(1), bad(1), bad(1), bad(1)}, R + R + R + R},
    {"F0 at the end", "\xF0\x90\x80", {bad(3)}, R, End::CutShort},
    {"smallest four bytes", "\xF0\x90\x80\x80", {ok(4, 0x10000)}, "\xF0\x90\x80\x80"},
    {"the last code point", "\xF4\x8F\xBF\xBF", {ok(4, 0x10FFFF)}, "\xF4\x8F\xBF\xBF"},
    {"past the last code point",
     "\xF4\x90\x80\x80",
     {bad(1), bad(1), bad(1), bad(1)},
     R + R + R + R},
    {"F5 lead", "\xF5\x80\x80\x80", {bad(1), bad(1), bad(1), bad(1)}, R + R + R + R},
    {"F8 FC FE FF", "\xF8\xFC\xFE\xFF", {bad(1), bad(1), bad(1), bad(1)}, R + R + R + R},
    {"four bytes cut by ASCII", "\xF1\x80\x80\x41", {bad(3), ok(1, 'A')}, R + "A"},
    {"leads in a row", "\xE1\x80\xC2\x62", {bad(2), bad(1), ok(1, 'b')}, R + R + "b"},
    {"a lead after a stray", "\x80\xC3\xA9", {bad(1), ok(2, 0xE9)}, R + "\xC3\xA9"},
};

// The bytes of each unit of `row`, in order.
inline std::vector<std::string> unit_bytes(const Row& row) {
    std::vector<std::string> units;
    std::size_t at = 0;
    for (const Unit& unit : row.units) {
        units.push_back(row.bytes.substr(at, unit.length));
        at += unit.length;
    }
    return units;
}

inline void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

} // namespace awkward_utf8
