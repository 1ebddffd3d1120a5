// Glyphs of a colour bitmap face (emoji), scaled from the face's bitmap strike to the font's size.
#pragma once

#include "fonts/face_catalog.h"
#include "fonts/face_handles.h"
#include "fonts/freetype_library.h"
#include "fonts/glyph_source.h"

#include <memory>

namespace pm::fonts {

class ColourSource final : public GlyphSource {
public:
    // nullptr when the face is not a face of colour bitmaps or cannot be opened. The library
    // must outlive the source.
    static std::unique_ptr<ColourSource> open(const FreeTypeLibrary& library,
                                              const FaceLocation& face, int pixel_size);
    // Owns its FreeType face: neither copied nor moved.
    ColourSource(const ColourSource&) = delete;
    ColourSource& operator=(const ColourSource&) = delete;

    const FaceMetrics& metrics() const override { return metrics_; }
    unsigned glyph_index(char32_t code_point) const override;
    GlyphImage render(unsigned glyph_index) override;
    hb_font_t* shaping_font() const override { return shaper_.get(); }
    bool draws_colour() const override { return true; }

private:
    ColourSource(FacePtr face, int pixel_size);

    FacePtr face_;
    // Reads advances from the face's tables at the font's size, not the strike's.
    ShaperPtr shaper_;
    double scale_; // the font's pixels per pixel of the strike
    FaceMetrics metrics_;
};

} // namespace pm::fonts
