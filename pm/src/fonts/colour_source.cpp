// ColourSource: a face's colour bitmaps through FreeType, box-filtered down to the font's size.
#include "fonts/colour_source.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>

#include <algorithm>
#include <cmath>

namespace pm::fonts {
namespace {

// The strike nearest the size asked for, larger ones first, so that scaling shrinks.
int best_strike(const FT_Face face, int pixel_size) {
    // Strike 0 stands until another beats it, which relies on open having checked that the face
    // has strikes at all.
    int best = 0;
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
        const int have = face->available_sizes[best].height;
        const int here = face->available_sizes[i].height;
        // For 32 pixels and strikes of 20, 109 and 64, 109 replaces 20 for being large enough,
        // then 64 replaces 109 for being nearer. With only 20 and 24, the larger one wins.
        const bool bigger_enough = here >= pixel_size && (have < pixel_size || here < have);
        if (bigger_enough || (have < pixel_size && here > have))
            best = i;
    }
    return best;
}

// Premultiplied BGRA rows to 0xAARRGGBB, each target pixel the mean of the source pixels under
// it.
GlyphImage scaled_bitmap(const FT_Bitmap& bitmap, double scale) {
    GlyphImage image;
    const int sw = static_cast<int>(bitmap.width);
    const int sh = static_cast<int>(bitmap.rows);
    image.width = std::max(1, static_cast<int>(std::lround(sw * scale)));
    image.height = std::max(1, static_cast<int>(std::lround(sh * scale)));
    image.pitch = image.width;
    image.colour.resize(static_cast<std::size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        // Shrinking 10 rows to 4, target row 1 averages source rows 2 to 4. Enlarging 2 rows to 5,
        // target row 0 would span 0 to 0, so the maximum widens it to one row and n below is never
        // 0.
        const int y0 = y * sh / image.height;
        const int y1 = std::max(y0 + 1, (y + 1) * sh / image.height);
        for (int x = 0; x < image.width; ++x) {
            const int x0 = x * sw / image.width;
            const int x1 = std::max(x0 + 1, (x + 1) * sw / image.width);
            unsigned sum[4] = {};
            for (int sy = y0; sy < y1; ++sy) {
                const unsigned char* row =
                    bitmap.buffer + static_cast<std::ptrdiff_t>(sy) * bitmap.pitch;
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += row[sx * 4 + c];
            }
            const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            // Adding half of n rounds to the nearest value: a sum of 7 over 4 pixels gives 2, not
            // 1.
            const auto mean = [&](int c) { return (sum[c] + n / 2) / n; };
            // The source bytes run blue, green, red, alpha. The result stays premultiplied, so
            // clear pixels do not tint the edges in the mean.
            image.colour[static_cast<std::size_t>(y * image.width + x)] =
                (mean(3) << 24) | (mean(2) << 16) | (mean(1) << 8) | mean(0);
        }
    }
    return image;
}

} // namespace

std::unique_ptr<ColourSource> ColourSource::open(const FreeTypeLibrary& library,
                                                 const FaceLocation& location, int pixel_size) {
    FacePtr face = open_face(library, location);
    // The order matters: best_strike needs a face with strikes, and y_ppem describes the chosen
    // strike only after FT_Select_Size. A zero there would become the divisor of scale_.
    if (!face || !FT_HAS_COLOR(face.get()) || !FT_HAS_FIXED_SIZES(face.get()) ||
        FT_Select_Size(face.get(), best_strike(face.get(), pixel_size)) != 0 ||
        face->size->metrics.y_ppem == 0)
        return nullptr;
    return std::unique_ptr<ColourSource>(new ColourSource(std::move(face), pixel_size));
}

// scale_ reads through face_, so face_ must stay declared before it in the class.
ColourSource::ColourSource(FacePtr face, int pixel_size)
    : face_(std::move(face)),
      scale_(static_cast<double>(pixel_size) / face_->size->metrics.y_ppem) {
    // The HarfBuzz face takes its own reference to the FreeType face, and the font takes one to
    // the HarfBuzz face, so the local reference can be dropped at once.
    hb_face_t* tables = hb_ft_face_create_referenced(face_.get());
    shaper_.reset(hb_font_create(tables));
    hb_face_destroy(tables);
    // 64 units to the pixel, as in FreeType's 26.6 numbers.
    hb_font_set_scale(shaper_.get(), pixel_size * 64, pixel_size * 64);

    const FT_Size_Metrics& size = face_->size->metrics;
    metrics_.family = face_->family_name ? face_->family_name : "";
    metrics_.em_height = pixel_size;
    metrics_.ascender = static_cast<int>(std::lround(size.ascender / 64.0 * scale_));
    // FreeType's descender is negative below the baseline, and is stored here as a positive depth:
    // -1280 at scale 0.25 is 20 strike pixels, hence 5.
    metrics_.descender = static_cast<int>(std::lround(-size.descender / 64.0 * scale_));
    metrics_.max_advance = static_cast<int>(std::lround(size.max_advance / 64.0 * scale_));
    // An estimate of half the em, not a value read from the face.
    metrics_.x_height = pixel_size / 2;
}

unsigned ColourSource::glyph_index(char32_t code_point) const {
    return FT_Get_Char_Index(face_.get(), code_point);
}

GlyphImage ColourSource::render(unsigned glyph_index) {
    GlyphImage image;
    if (FT_Load_Glyph(face_.get(), glyph_index, FT_LOAD_COLOR) != 0)
        return image;
    const FT_GlyphSlot slot = face_->glyph;
    // Kept aside and stored last, because the scaled bitmap replaces the whole image. A glyph that
    // loads without a colour bitmap still gets its advance this way.
    const int advance = static_cast<int>(std::lround(slot->advance.x / 64.0 * scale_));
    if (slot->bitmap.pixel_mode == FT_PIXEL_MODE_BGRA && slot->bitmap.width > 0 &&
        slot->bitmap.rows > 0 && slot->bitmap.pitch > 0) {
        image = scaled_bitmap(slot->bitmap, scale_);
        image.bearing_x = static_cast<int>(std::lround(slot->bitmap_left * scale_));
        image.bearing_y = static_cast<int>(std::lround(slot->bitmap_top * scale_));
    }
    image.advance = advance;
    return image;
}

} // namespace pm::fonts
