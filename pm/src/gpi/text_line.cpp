// Choosing the line WinDrawText draws: line ends, word breaks and mnemonic markers.
#include "gpi/text_line.h"

#include "base/utf8.h"
#include "pm/pmgpi.h"
#include "text/mnemonic.h"

#include <algorithm>

namespace pm::gpi {

namespace {

// `raw` as drawn: without the mnemonic markers when `mnemonics` is set.
TextLine shown(std::string_view raw, bool mnemonics) {
    TextLine line;
    if (!mnemonics) {
        line.shown = raw;
        return line;
    }
    MnemonicLabel label = parse_mnemonic(raw);
    line.shown = std::move(label.shown);
    line.mnemonic = label.mnemonic;
    line.mnemonic_length = label.mnemonic_length;
    return line;
}

bool is_blank(char c) {
    return c == ' ';
}

// Whether `c` belongs to the character before it on screen, so that a line is never cut
// between them: combining marks, joiners, variation selectors, emoji skin tones and tags, and
// whatever follows a zero-width joiner.
bool continues_character(char32_t c, char32_t previous) {
    const auto in = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
    return previous == U'\u200D' || in(0x0300, 0x036F) || in(0x1AB0, 0x1AFF) ||
           in(0x1DC0, 0x1DFF) || in(0x20D0, 0x20FF) || in(0xFE20, 0xFE2F) || in(0x200C, 0x200D) ||
           in(0xFE00, 0xFE0F) || in(0x1F3FB, 0x1F3FF) || in(0xE0020, 0xE007F) ||
           in(0xE0100, 0xE01EF);
}

// The bytes of the longest start of `word` made of whole characters that fits `width`; at
// least its first character, so that a loop over the lines moves on.
std::size_t fitting_characters(std::string_view word, bool mnemonics, int width,
                               const MeasureText& measure) {
    std::size_t fits = 0;
    char32_t previous = 0;
    for (std::size_t at = 0; at < word.size();) {
        const utf8::Decoded d = utf8::decode(word.substr(at));
        if (at > 0 && !continues_character(d.code_point, previous)) {
            if (fits > 0 && measure(shown(word.substr(0, at), mnemonics).shown) > width)
                break;
            fits = at;
        }
        previous = d.code_point;
        at += d.length;
    }
    return fits > 0 ? fits : word.size();
}

} // namespace

TextLine first_text_line(std::string_view text, ULONG flags, int width,
                         const MeasureText& measure) {
    const bool mnemonics = (flags & DT_MNEMONIC) != 0;
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    const std::size_t after_end =
        end == text.size() ? end : end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    std::string_view raw = text.substr(0, end);
    std::size_t next = after_end;

    if ((flags & DT_WORDBREAK) != 0 && measure(shown(raw, mnemonics).shown) > width) {
        // The longest run of whole words that fits; else as much of the first word as fits.
        std::size_t cut = std::string_view::npos;
        for (std::size_t i = 1; i < raw.size(); ++i) {
            if (!is_blank(raw[i]) || is_blank(raw[i - 1]))
                continue;
            if (measure(shown(raw.substr(0, i), mnemonics).shown) > width)
                break;
            cut = i;
        }
        if (cut == std::string_view::npos)
            cut = fitting_characters(raw.substr(0, std::min(raw.find(' '), raw.size())), mnemonics,
                                     width, measure);
        next = cut;
        while (next < raw.size() && is_blank(raw[next]))
            ++next;
        if (next == raw.size())
            next = after_end;
        raw = raw.substr(0, cut);
    }
    TextLine line = shown(raw, mnemonics);
    line.consumed = next;
    return line;
}

} // namespace pm::gpi
