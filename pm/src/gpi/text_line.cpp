// Choosing the line WinDrawText draws: line ends, word breaks and mnemonic markers.
#include "gpi/text_line.h"

#include "base/utf8.h"
#include "pm/pmgpi.h"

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
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // A tilde at the very end has nothing to mark and is shown as it is.
        if (raw[i] != '~' || i + 1 == raw.size()) {
            line.shown += raw[i];
            continue;
        }
        ++i;
        // Only the first marker counts: "~File ~x" shows "File x" with the mnemonic at offset 0.
        // Later markers are still removed.
        if (raw[i] != '~' && !line.mnemonic) {
            line.mnemonic = line.shown.size();
            line.mnemonic_length = utf8::decode(raw.substr(i)).length;
        }
        // Just the first byte of a multi-byte character is added here; the following rounds add
        // the rest.
        line.shown += raw[i];
    }
    return line;
}

bool is_blank(char c) {
    return c == ' ';
}

} // namespace

TextLine first_text_line(std::string_view text, ULONG flags, int width,
                         const MeasureText& measure) {
    const bool mnemonics = (flags & DT_MNEMONIC) != 0;
    // Without a line end the search gives npos, which min turns into the text's length.
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    const std::size_t after_end =
        end == text.size() ? end : end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    std::string_view raw = text.substr(0, end);
    std::size_t next = after_end;

    if ((flags & DT_WORDBREAK) != 0 && measure(shown(raw, mnemonics).shown) > width) {
        // The longest run of whole words that fits; else the first word.
        std::size_t cut = std::string_view::npos;
        // A cut is possible at the first blank after a word: "one two  three" offers 3 and 7.
        for (std::size_t i = 1; i < raw.size(); ++i) {
            if (!is_blank(raw[i]) || is_blank(raw[i - 1]))
                continue;
            if (measure(shown(raw.substr(0, i), mnemonics).shown) > width)
                break;
            cut = i;
        }
        if (cut == std::string_view::npos) {
            cut = raw.find(' ');
            if (cut == std::string_view::npos)
                cut = raw.size();
        }
        next = cut;
        while (next < raw.size() && is_blank(raw[next]))
            ++next;
        // When only blanks follow the cut, the line end is used up as well; otherwise the next
        // call would return an empty line.
        if (next == raw.size())
            next = after_end;
        raw = raw.substr(0, cut);
    }
    TextLine line = shown(raw, mnemonics);
    line.consumed = next;
    return line;
}

} // namespace pm::gpi
