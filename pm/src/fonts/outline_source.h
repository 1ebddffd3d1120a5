// Glyphs of one scalable face at one pixel size, rendered by FreeType.
#pragma once

#include "fonts/face_catalog.h"
#include "fonts/face_handles.h"
#include "fonts/freetype_library.h"
#include "fonts/glyph_source.h"

#include <memory>

namespace pm::fonts {

class OutlineSource final : public GlyphSource {
public:
    // nullptr when the face cannot be used: its file is missing or broken, or it is not
    // scalable. `slant` Italic on an upright face slants its glyphs (a synthetic oblique).
    // The library must outlive the source.
    static std::unique_ptr<OutlineSource>
    open(const FreeTypeLibrary& library, const FaceLocation& face, int pixel_size, Slant slant);
    // Owns its FreeType face: neither copied nor moved.
    OutlineSource(const OutlineSource&) = delete;
    OutlineSource& operator=(const OutlineSource&) = delete;

    const FaceMetrics& metrics() const override { return metrics_; }
    unsigned glyph_index(char32_t code_point) const override;
    GlyphImage render(unsigned glyph_index) override;
    hb_font_t* shaping_font() const override { return shaper_.get(); }

private:
    OutlineSource(FacePtr face, FaceMetrics metrics, bool oblique);

    FacePtr face_;
    // Reads the face's hinted advances, so that shaped text is as wide as the glyphs drawn.
    ShaperPtr shaper_;
    FaceMetrics metrics_;
    bool oblique_;
};

} // namespace pm::fonts
