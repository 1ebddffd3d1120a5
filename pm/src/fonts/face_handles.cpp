// Opening and closing FreeType faces and HarfBuzz fonts.
#include "fonts/face_handles.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

namespace pm::fonts {

// Ties FreeType faces and HarfBuzz fonts to owning pointers that release them; a face must be
// released before its library is shut down.
void FaceDeleter::operator()(FT_FaceRec_* face) const {
    FT_Done_Face(face);
}

void ShaperDeleter::operator()(hb_font_t* font) const {
    hb_font_destroy(font);
}

FacePtr open_face(const FreeTypeLibrary& library, const FaceLocation& location) {
    if (!library.get())
        return nullptr;
    FT_Face raw = nullptr;
    // Nonzero means failure, and then there is no face to own.
    if (FT_New_Face(library.get(), location.path.c_str(), location.index, &raw) != 0)
        return nullptr;
    return FacePtr(raw);
}

} // namespace pm::fonts
