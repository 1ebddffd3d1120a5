// UTF-8 validation, repair, code point decode/encode, and line-end conversion of whole texts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pm::utf8 {

inline constexpr char32_t kReplacement = U'\uFFFD';
// SYMBOL FOR NULL: what a NUL byte becomes where a text must stay a C string.
inline constexpr char32_t kNulSymbol = U'\u2400';

enum class Validity : std::uint8_t { Valid, Invalid };

// One step of decoding: the code point at the start of a text and how many bytes it took.
// An invalid sequence decodes as U+FFFD over its maximal subpart (the longest start of a
// well-formed sequence, at least one byte), the unit Unicode recommends replacing; `validity`
// tells it apart from a real U+FFFD in the text.
struct Decoded {
    char32_t code_point = kReplacement;
    std::uint8_t length = 1;
    Validity validity = Validity::Invalid;
};

// Decodes the code point at the start of `text`, which must not be empty.
Decoded decode(std::string_view text);

// Writes the UTF-8 form of `cp` to `out` (room for 4 bytes) and returns its length. A
// surrogate or a value past U+10FFFF is written as U+FFFD.
std::size_t encode(char32_t cp, char* out);
void append(std::string& text, char32_t cp);

bool is_valid(std::string_view text);

// The largest offset <= `offset` (clamped to the text's size) that does not fall inside a
// character's sequence: where a text may be cut without splitting a character.
std::size_t boundary_at_or_before(std::string_view text, std::size_t offset);

// The line end a converted text gets. Keep leaves CR and LF bytes alone; Lf and CrLf turn every
// line end (CR LF, LF, or a lone CR) into that one.
enum class LineEnd : std::uint8_t { Keep, Lf, CrLf };
// What a NUL byte becomes: kept, or U+2400 so that the text stays one C string.
enum class NulByte : std::uint8_t { Keep, Symbol };

// `text` as valid UTF-8 (each maximal invalid subpart replaced by U+FFFD) with its line ends
// and NULs converted as asked. One pass; runs that need no change are copied as blocks.
std::string normalize(std::string_view text, LineEnd line_end, NulByte nul = NulByte::Keep);

inline std::string repair(std::string_view text) {
    return normalize(text, LineEnd::Keep);
}

} // namespace pm::utf8
