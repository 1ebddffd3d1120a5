// Shaping a line for the layout: the font's cells, and cluster and word boundaries from ICU.
#include "mle/line_shape.h"

#include "fonts/font.h"
#include "mle/char_reader.h"

#include <unicode/ubrk.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>

namespace pm::mle {
namespace {

// Chunks hold whole code points, so each can be looked at alone.
bool needs_shaping(const TextStore& store, Ipt from, Ipt to) {
    bool found = false;
    store.for_each_chunk(
        from, to, [&](std::string_view chunk) { found = found || fonts::needs_shaping(chunk); });
    return found;
}

struct BreakIteratorCloser {
    void operator()(UBreakIterator* it) const { ubrk_close(it); }
};

// Marks the boundaries that ICU's iterator of `type` finds in `text`, as code point offsets.
std::vector<bool> boundaries(UBreakIteratorType type, const std::u16string& text,
                             const std::vector<Ipt>& code_point_at, std::size_t length) {
    std::vector<bool> marks(length + 1, false);
    marks.front() = marks.back() = true;
    // Opening an iterator loads its rules, which costs far more than a line: one of each kind
    // is kept and given each line's text.
    using Iterator = std::unique_ptr<UBreakIterator, BreakIteratorCloser>;
    static thread_local Iterator characters;
    static thread_local Iterator words;
    Iterator& it = type == UBRK_CHARACTER ? characters : words;
    UErrorCode status = U_ZERO_ERROR;
    if (!it)
        it.reset(ubrk_open(type, "", nullptr, 0, &status));
    if (it && U_SUCCESS(status))
        ubrk_setText(it.get(), text.data(), static_cast<int32_t>(text.size()), &status);
    if (!it || U_FAILURE(status)) {
        // Without the rules every character stands alone: never worse than no shaping.
        std::fill(marks.begin(), marks.end(), true);
        return marks;
    }
    for (int32_t b = ubrk_first(it.get()); b != UBRK_DONE; b = ubrk_next(it.get()))
        marks[static_cast<std::size_t>(code_point_at[static_cast<std::size_t>(b)])] = true;
    return marks;
}

} // namespace

std::optional<LineShape> shape_line(const TextStore& store, LineIndex line, fonts::Font& font) {
    const Ipt start = store.line_start(line);
    const Ipt length = store.line_length(line);
    if (length > kMaxShapedLine || !needs_shaping(store, start, start + length))
        return std::nullopt;
    std::u32string text;
    text.reserve(static_cast<std::size_t>(length));
    for (CharReader reader(store, start); reader.ipt() < start + length; reader.advance())
        text.push_back(*reader.peek());

    // ICU counts in UTF-16 units; each unit is mapped back to the code point it belongs to.
    std::u16string utf16;
    std::vector<Ipt> code_point_at;
    utf16.reserve(text.size());
    code_point_at.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        const std::size_t units = c > 0xFFFF ? 2 : 1;
        if (units == 2) {
            utf16.push_back(static_cast<char16_t>(U16_LEAD(c)));
            utf16.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        } else {
            utf16.push_back(static_cast<char16_t>(c));
        }
        code_point_at.insert(code_point_at.end(), units, static_cast<Ipt>(i));
    }
    code_point_at.push_back(static_cast<Ipt>(text.size()));

    const fonts::ShapedText shaped = font.shape(text);
    LineShape shape;
    shape.advance.reserve(text.size());
    bool right_to_left = false;
    for (const fonts::CharCell& cell : shaped.cells) {
        shape.advance.push_back(cell.width);
        right_to_left = right_to_left || cell.level != 0;
    }
    if (right_to_left)
        for (const fonts::CharCell& cell : shaped.cells)
            shape.levels.push_back(cell.level);
    shape.stop = boundaries(UBRK_CHARACTER, utf16, code_point_at, text.size());
    shape.word = boundaries(UBRK_WORD, utf16, code_point_at, text.size());
    return shape;
}

} // namespace pm::mle
