// Shaping a line for the layout: the font's cells, and its cluster and word boundaries.
#include "mle/line_shape.h"

#include "fonts/font.h"
#include "mle/char_reader.h"
#include "text/boundaries.h"

namespace pm::mle {
namespace {

// Chunks hold whole code points, so each can be looked at alone.
bool needs_shaping(const TextStore& store, Ipt from, Ipt to) {
    bool found = false;
    store.for_each_chunk(
        from, to, [&](std::string_view chunk) { found = found || fonts::needs_shaping(chunk); });
    return found;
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
    Boundaries found = find_boundaries(text);
    shape.stop = std::move(found.cluster);
    shape.word = std::move(found.word);
    return shape;
}

} // namespace pm::mle
