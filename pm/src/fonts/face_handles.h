// Owning handles of a FreeType face and of the HarfBuzz font shaping with it, for the glyph
// sources.
#pragma once

#include "fonts/face_catalog.h"
#include "fonts/freetype_library.h"

#include <memory>

struct FT_FaceRec_;
struct hb_font_t;

namespace pm::fonts {

struct FaceDeleter {
    void operator()(FT_FaceRec_* face) const;
};
struct ShaperDeleter {
    void operator()(hb_font_t* font) const;
};
using FacePtr = std::unique_ptr<FT_FaceRec_, FaceDeleter>;
using ShaperPtr = std::unique_ptr<hb_font_t, ShaperDeleter>;

// The face at `face`, or null when the library did not start or the file will not open.
FacePtr open_face(const FreeTypeLibrary& library, const FaceLocation& face);

} // namespace pm::fonts
