// OutlineSource: a FreeType face set to one pixel size, hinted, rendered as 8-bit coverage.
#include "fonts/outline_source.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pm::fonts {
namespace {

// Hinted outlines only: embedded bitmap strikes would come in other pixel formats and at
// sizes of their own, and a face's colour bitmaps cannot be drawn as coverage.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL | FT_LOAD_NO_BITMAP;

int ceil_pixels(FT_Pos v) {
    return static_cast<int>((v + 63) >> 6);
}
int round_pixels(FT_Pos v) {
    return static_cast<int>((v + 32) >> 6);
}

// What a glyph that cannot be loaded or rendered becomes: nothing drawn, still a width.
GlyphImage blank(int advance) {
    GlyphImage image;
    image.advance = advance;
    return image;
}

// Font units to 26.6 pixels at the face's current size.
FT_Pos scaled(const FT_Face face, FT_Long units) {
    return FT_MulFix(units, face->size->metrics.y_scale);
}

void place_lines(const FT_Face face, FaceMetrics& m) {
    m.underscore_thickness = std::max(1, round_pixels(scaled(face, face->underline_thickness)));
    // The face gives the underline's centre, negative below the baseline.
    const double centre_below = -static_cast<double>(scaled(face, face->underline_position)) / 64.0;
    const int top = static_cast<int>(std::lround(centre_below - m.underscore_thickness / 2.0));
    // At least one free row under the baseline where the descent has room for it, so that the
    // feet of the letters never merge into the line at small sizes.
    const int lowest = std::max(0, m.descender - m.underscore_thickness);
    m.underscore_offset = std::clamp(top, std::min(1, lowest), lowest);

    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->yStrikeoutSize > 0) {
        m.strikeout_thickness = std::max(1, round_pixels(scaled(face, os2->yStrikeoutSize)));
        m.strikeout_offset = -std::max(1, round_pixels(scaled(face, os2->yStrikeoutPosition)));
    } else {
        m.strikeout_thickness = m.underscore_thickness;
        m.strikeout_offset = -std::max(1, (m.x_height + m.strikeout_thickness) / 2);
    }
}

FaceMetrics metrics_of(const FT_Face face, int pixel_size, bool oblique) {
    const FT_Size_Metrics& size = face->size->metrics;
    FaceMetrics m;
    m.family = face->family_name ? face->family_name : "";
    m.em_height = pixel_size;
    // FreeType rounds these outward when the face is hinted; ceil keeps that true otherwise.
    m.ascender = ceil_pixels(size.ascender);
    m.descender = ceil_pixels(-size.descender);
    m.line_gap = std::max(0, round_pixels(size.height - (size.ascender - size.descender)));
    m.max_advance = ceil_pixels(size.max_advance);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    m.x_height = os2 && os2->version >= 2 && os2->sxHeight > 0
                     ? round_pixels(scaled(face, os2->sxHeight))
                     : pixel_size / 2;
    place_lines(face, m);
    m.fixed_pitch = FT_IS_FIXED_WIDTH(face);
    m.scalable = true;
    m.weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? Weight::Bold : Weight::Regular;
    m.slant =
        oblique || (face->style_flags & FT_STYLE_FLAG_ITALIC) ? Slant::Italic : Slant::Upright;
    return m;
}

GlyphImage copy_bitmap(const FT_GlyphSlot slot) {
    const FT_Bitmap& bitmap = slot->bitmap;
    GlyphImage image;
    image.advance = round_pixels(slot->advance.x);
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0)
        return image;
    image.width = static_cast<int>(bitmap.width);
    image.height = static_cast<int>(bitmap.rows);
    image.pitch = image.width;
    image.bearing_x = slot->bitmap_left;
    image.bearing_y = slot->bitmap_top;
    image.bytes.resize(static_cast<std::size_t>(image.pitch) * image.height);
    // A negative pitch means the rows are stored bottom first.
    for (int row = 0; row < image.height; ++row) {
        const int stored = bitmap.pitch >= 0 ? row : image.height - 1 - row;
        std::memcpy(&image.bytes[static_cast<std::size_t>(row) * image.pitch],
                    bitmap.buffer + static_cast<std::ptrdiff_t>(stored) * std::abs(bitmap.pitch),
                    static_cast<std::size_t>(image.width));
    }
    return image;
}

} // namespace

std::unique_ptr<OutlineSource> OutlineSource::open(const FreeTypeLibrary& library,
                                                   const FaceLocation& location, int pixel_size,
                                                   Slant slant) {
    FacePtr face = open_face(library, location);
    if (!face || !FT_IS_SCALABLE(face.get()) ||
        FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixel_size)) != 0)
        return nullptr;
    const bool oblique = slant == Slant::Italic && !(face->style_flags & FT_STYLE_FLAG_ITALIC);
    FaceMetrics metrics = metrics_of(face.get(), pixel_size, oblique);
    return std::unique_ptr<OutlineSource>(
        new OutlineSource(std::move(face), std::move(metrics), oblique));
}

OutlineSource::OutlineSource(FacePtr face, FaceMetrics metrics, bool oblique)
    : face_(std::move(face)), shaper_(hb_ft_font_create_referenced(face_.get())),
      metrics_(std::move(metrics)), oblique_(oblique) {
    hb_ft_font_set_load_flags(shaper_.get(), kLoadFlags);
}

unsigned OutlineSource::glyph_index(char32_t code_point) const {
    return FT_Get_Char_Index(face_.get(), code_point);
}

GlyphImage OutlineSource::render(unsigned glyph_index) {
    // Index 0 is the face's missing-glyph shape (usually a box).
    if (FT_Load_Glyph(face_.get(), glyph_index, kLoadFlags) != 0)
        return blank(std::max(1, metrics_.em_height / 2));
    FT_GlyphSlot slot = face_->glyph;
    if (oblique_)
        FT_GlyphSlot_Oblique(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return blank(round_pixels(slot->advance.x));
    return copy_bitmap(slot);
}

} // namespace pm::fonts
