// Cluster and word boundaries from ICU's break iterators.
#include "text/boundaries.h"

#include <unicode/ubrk.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace pm::inline text {
namespace {

struct BreakIteratorCloser {
    void operator()(UBreakIterator* it) const { ubrk_close(it); }
};

// `text` in UTF-16, which ICU counts in, with the code point each unit belongs to.
struct Utf16Text {
    std::u16string units;
    std::vector<std::size_t> code_point_at; // per unit, and one past the end
};

Utf16Text to_utf16(std::u32string_view text) {
    Utf16Text out;
    out.units.reserve(text.size());
    out.code_point_at.reserve(text.size() + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        const std::size_t units = c > 0xFFFF ? 2 : 1;
        if (units == 2) {
            out.units.push_back(static_cast<char16_t>(U16_LEAD(c)));
            out.units.push_back(static_cast<char16_t>(U16_TRAIL(c)));
        } else {
            out.units.push_back(static_cast<char16_t>(c));
        }
        out.code_point_at.insert(out.code_point_at.end(), units, i);
    }
    out.code_point_at.push_back(text.size());
    return out;
}

// Marks the boundaries that ICU's iterator of `type` finds in `text`, as code point offsets.
std::vector<bool> boundaries(UBreakIteratorType type, const Utf16Text& text, std::size_t length) {
    std::vector<bool> marks(length + 1, false);
    marks.front() = marks.back() = true;
    // Opening an iterator loads its rules, which costs far more than a line: one of each kind
    // is kept and given each text.
    using Iterator = std::unique_ptr<UBreakIterator, BreakIteratorCloser>;
    static thread_local Iterator characters;
    static thread_local Iterator words;
    Iterator& it = type == UBRK_CHARACTER ? characters : words;
    UErrorCode status = U_ZERO_ERROR;
    if (!it)
        it.reset(ubrk_open(type, "", nullptr, 0, &status));
    if (it && U_SUCCESS(status))
        ubrk_setText(it.get(), text.units.data(), static_cast<int32_t>(text.units.size()), &status);
    if (!it || U_FAILURE(status)) {
        std::fill(marks.begin(), marks.end(), true);
        return marks;
    }
    for (int32_t b = ubrk_first(it.get()); b != UBRK_DONE; b = ubrk_next(it.get()))
        marks[text.code_point_at[static_cast<std::size_t>(b)]] = true;
    return marks;
}

} // namespace

Boundaries find_boundaries(std::u32string_view text) {
    const Utf16Text utf16 = to_utf16(text);
    return {boundaries(UBRK_CHARACTER, utf16, text.size()),
            boundaries(UBRK_WORD, utf16, text.size())};
}

} // namespace pm::inline text
