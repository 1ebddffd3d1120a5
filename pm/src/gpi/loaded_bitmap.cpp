// Turning a bitmap resource's character rows into palette pixels.
#include "gpi/loaded_bitmap.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace pm::gpi {

namespace {

// Decodes rows of text, one character per pixel, into palette indices and describes them to the
// painter as images. from_resource decodes and checks the rows at their own size first and
// resamples only afterwards, so a bad row yields nothing rather than a partial bitmap. Both image
// overloads end in the one that takes a part, which builds a span over the stored indices instead
// of a new pixel buffer.
constexpr int kPaletteEntries = 16;
// '.' in a resource row: a pixel that is not drawn. It gets the index after the palette.
constexpr std::uint8_t kTransparent = kPaletteEntries;

// 'A' gives 10 and 'F' gives 15; lower-case letters have no index, so a row containing 'a' is
// refused.
std::optional<std::uint8_t> index_of(char c) {
    if (c >= '0' && c <= '9')
        return std::uint8_t(c - '0');
    if (c >= 'A' && c <= 'F')
        return std::uint8_t(c - 'A' + 10);
    if (c == '.')
        return kTransparent;
    return std::nullopt;
}

} // namespace

std::optional<LoadedBitmap> LoadedBitmap::from_resource(const PMPALETTEIMAGE& resource, Size size) {
    if (resource.cx <= 0 || resource.cy <= 0 || resource.argbPalette == nullptr ||
        resource.apszRows == nullptr)
        return std::nullopt;
    LoadedBitmap natural;
    natural.width_ = resource.cx;
    natural.height_ = resource.cy;
    // Sixteen entries are read whatever the rows use, so argbPalette must point to at least that
    // many.
    natural.palette_.assign(resource.argbPalette, resource.argbPalette + kPaletteEntries);
    natural.indices_.reserve(static_cast<std::size_t>(resource.cx) * resource.cy);
    for (int y = 0; y < resource.cy; ++y) {
        const char* row = resource.apszRows[y];
        // A longer row is accepted and its tail ignored; the length check keeps the loop below
        // inside the string.
        if (row == nullptr || std::strlen(row) < static_cast<std::size_t>(resource.cx))
            return std::nullopt;
        for (int x = 0; x < resource.cx; ++x) {
            const auto index = index_of(row[x]);
            if (!index)
                return std::nullopt;
            natural.indices_.push_back(*index);
        }
    }
    if (size.width <= 0 || size.height <= 0 || size == Size{natural.width_, natural.height_})
        return natural;
    LoadedBitmap scaled;
    scaled.width_ = size.width;
    scaled.height_ = size.height;
    scaled.palette_ = natural.palette_;
    scaled.indices_.reserve(static_cast<std::size_t>(size.width) * size.height);
    // Integer division picks the source pixel: 4 columns stretched to 8 read 0,0,1,1,2,2,3,3, and
    // shrunk to 2 read 0 and 2.
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            scaled.indices_.push_back(
                natural.indices_[static_cast<std::size_t>(y * natural.height_ / size.height) *
                                     natural.width_ +
                                 x * natural.width_ / size.width]);
    return scaled;
}

gfx::IndexedImage LoadedBitmap::image() const {
    return image({0, 0, width_, height_});
}

gfx::IndexedImage LoadedBitmap::image(const RECTL& part) const {
    const LONG left = std::clamp<LONG>(part.xLeft, 0, width_);
    // Clamping against left, not 0, turns a reversed part into an empty one instead of a negative
    // width.
    const LONG right = std::clamp<LONG>(part.xRight, left, width_);
    const LONG bottom = std::clamp<LONG>(part.yBottom, 0, height_);
    const LONG top = std::clamp<LONG>(part.yTop, bottom, height_);
    // Rows are stored top-down, so the part's top row is row height - top.
    const std::size_t first = static_cast<std::size_t>(height_ - top) * width_ + left;
    const std::size_t rows = static_cast<std::size_t>(top - bottom);
    // The span stops at the last row's right edge: columns 2 to 5 of a 10-wide bitmap over 3 rows
    // take 2 * 10 + 3 = 23 bytes. Three full rows from that offset could run past the end of
    // indices_. With no rows, rows - 1 would wrap around, hence the empty span.
    const std::span<const std::uint8_t> bits =
        rows == 0 ? std::span<const std::uint8_t>()
                  : std::span<const std::uint8_t>(indices_).subspan(first, (rows - 1) * width_ +
                                                                               (right - left));
    gfx::IndexedImage image{
        int(right - left), int(top - bottom), 8, width_, gfx::RowOrder::TopDown, bits, palette_};
    image.transparent_index = kTransparent;
    return image;
}

} // namespace pm::gpi
