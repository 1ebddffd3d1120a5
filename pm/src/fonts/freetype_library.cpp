// Starting FreeType with the hinting that keeps small text crisp.
#include "fonts/freetype_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

namespace pm::fonts {

FreeTypeLibrary::FreeTypeLibrary() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return;
    library_.reset(library);
    // The classic TrueType interpreter runs the faces' own instructions in both directions, so
    // stems snap to whole pixels horizontally too; the newer one hints only vertically, which
    // leaves 8-10 point text grey and soft next to PM's bitmap-crisp look.
    FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
    FT_Property_Set(library, "truetype", "interpreter-version", &interpreter);
}

void FreeTypeLibrary::Deleter::operator()(FT_LibraryRec_* library) const {
    FT_Done_FreeType(library);
}

} // namespace pm::fonts
