// Icons of the frame: choosing an image of a PMICON, drawing it, and the system-menu picture.
#include "controls/frame/frame_icon.h"

#include "gpi/drawing.h"

#include <cstring>

namespace pm::controls {

namespace {

// Palette characters: '0'-'9' and 'A'-'F' pick an entry; '.' is transparent (index 16).
constexpr unsigned kTransparent = 16;

// Letters count only in upper case: 'C' gives 12, while 'c' gives -1 like any other bad character,
// and a -1 makes indices_of reject the whole image.
int index_of(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return c == '.' ? int(kTransparent) : -1;
}

// One byte per pixel, rows from the top; empty when a row is short or holds a bad character.
std::vector<std::uint8_t> indices_of(const PMPALETTEIMAGE& image) {
    // An image without rows or palette ends here as empty, so a caller that gets indices back may
    // read argbPalette.
    if (image.cx <= 0 || image.cy <= 0 || !image.apszRows || !image.argbPalette)
        return {};
    std::vector<std::uint8_t> out;
    out.reserve(std::size_t(image.cx) * std::size_t(image.cy));
    for (LONG y = 0; y < image.cy; ++y) {
        const char* row = image.apszRows[y];
        // The length check keeps the inner loop within the row's text; a longer row passes and its
        // surplus characters are ignored.
        if (!row || std::strlen(row) < std::size_t(image.cx))
            return {};
        for (LONG x = 0; x < image.cx; ++x) {
            const int i = index_of(row[x]);
            if (i < 0)
                return {};
            out.push_back(std::uint8_t(i));
        }
    }
    return out;
}

} // namespace

// One pass with two modes, comparing cx alone: while the best is narrower than size, a wider image
// replaces it; once it is wide enough, only a narrower one that still reaches size does. For size
// 32 and widths 16, 64, 32 the best goes 16, 64, 32. On equal widths the earlier image stays. The
// result points into the icon's own array.
const PMPALETTEIMAGE* best_image(const PMICON& icon, int size) {
    const PMPALETTEIMAGE* best = nullptr;
    for (ULONG i = 0; icon.aImages && i < icon.cImages; ++i) {
        const PMPALETTEIMAGE* image = &icon.aImages[i];
        if (!best)
            best = image;
        else if (best->cx < size ? image->cx > best->cx
                                 : (image->cx >= size && image->cx < best->cx))
            best = image;
    }
    return best;
}

std::vector<std::uint32_t> image_pixels(const PMPALETTEIMAGE& image, std::uint32_t background) {
    const std::vector<std::uint8_t> indices = indices_of(image);
    std::vector<std::uint32_t> out;
    out.reserve(indices.size());
    // The mask clears the palette entry's top byte; `background` is passed through as given.
    for (std::uint8_t i : indices)
        out.push_back(i == kTransparent ? background : image.argbPalette[i] & 0xFFFFFF);
    return out;
}

void draw_image(HPS hps, const PMPALETTEIMAGE& image, const RECTL& r) {
    gpi::Gpi* gpi = gpi::current_gpi();
    gpi::PresentationSpace* ps = gpi ? gpi->space(hps) : nullptr;
    const std::vector<std::uint8_t> indices = indices_of(image);
    if (!ps || indices.empty())
        return;
    // The extra slot makes index 16 a valid palette position.
    gfx::Rgb palette[kTransparent + 1] = {};
    // All 16 entries are read whatever the rows use, so a palette must have 16, as the padded one
    // below does.
    for (unsigned i = 0; i < kTransparent; ++i)
        palette[i] = image.argbPalette[i] & 0xFFFFFF;
    gfx::IndexedImage view;
    view.width = image.cx;
    view.height = image.cy;
    view.bits_per_pixel = 8;
    // One byte per pixel without padding makes the pitch equal the width.
    view.pitch = image.cx;
    view.row_order = gfx::RowOrder::TopDown;
    view.bits = indices;
    view.palette = palette;
    view.transparent_index = int(kTransparent);
    ps->draw_image(view, {r.xLeft, r.yBottom}, &r);
}

const PMPALETTEIMAGE& sysmenu_picture() {
    static const ULONG palette[16] = {
        0x000000, 0x000080, 0xFFFFFF, 0x808080, 0xCCCCCC, 0x0000FF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // A window in miniature: dark outline, blue title with a white mark, white client.
    static const char* const rows[] = {
        "..............", //
        ".000000000000.", //
        ".011111111110.", //
        ".012211111110.", //
        ".011111111110.", //
        ".000000000000.", //
        ".022222222220.", //
        ".023333322220.", //
        ".022222222220.", //
        ".023333332220.", //
        ".022222222220.", //
        ".022222222220.", //
        ".000000000000.", //
        "..............", //
    };
    // Static, like its palette and rows, so the returned reference stays valid.
    static const PMPALETTEIMAGE picture{14, 14, palette, rows};
    return picture;
}

} // namespace pm::controls
