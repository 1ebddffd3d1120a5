// Which part of a text WinDrawText draws: the first line, broken at a word when asked, with
// its mnemonic marker taken out.
#pragma once

#include "pm/pmtypes.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pm::gpi {

struct TextLine {
    std::string shown;                   // the characters drawn ("~" markers removed)
    std::optional<std::size_t> mnemonic; // byte offset in `shown` of the underlined character
    std::size_t mnemonic_length = 0;     // its length in bytes (UTF-8)
    std::size_t consumed = 0;            // bytes of the input used up, see first_text_line
};

// The width of a text in pixels, as the presentation space's font measures it.
using MeasureText = std::function<int(std::string_view)>;

// WinDrawText draws one line: the text up to its first line end (CR, LF or CR LF). With
// DT_WORDBREAK a line wider than `width` is cut after the last whole word that fits; a first
// word too wide for the line is cut after its last whole character that fits (at least one
// character, so that a caller looping over the lines always moves on, and never before a mark
// or joiner that belongs to the character before it). `consumed` counts the bytes drawn plus the
// line end or the blanks after the cut: it is where the next line starts. With DT_MNEMONIC "~x"
// marks x and "~~" shows one tilde.
TextLine first_text_line(std::string_view text, ULONG flags, int width, const MeasureText& measure);

} // namespace pm::gpi
