// The faces a Font borrows glyphs from when its own face has none for a character.
#pragma once

#include "fonts/face_catalog.h"
#include "fonts/freetype_library.h"
#include "fonts/glyph_source.h"

#include <memory>
#include <string>
#include <vector>

namespace pm::fonts {

class FallbackFaces {
public:
    // The catalog and library must outlive this object (FontRegistry owns all three).
    FallbackFaces(const FaceCatalog& catalog, const FreeTypeLibrary& library,
                  std::vector<std::string> families, Weight weight, Slant slant, int pixel_size);
    // Hands out pointers to the sources it owns: neither copied nor moved.
    FallbackFaces(const FallbackFaces&) = delete;
    FallbackFaces& operator=(const FallbackFaces&) = delete;

    // A face that has `code_point`, at the font's size and slant, or nullptr when no installed
    // face has it: one already borrowed from if it has the character, else the best one
    // fontconfig finds. The source stays valid for this object's lifetime.
    GlyphSource* source_for(char32_t code_point);
    // A colour face (emoji) that has `code_point`, or nullptr when none is installed.
    GlyphSource* colour_source_for(char32_t code_point);

private:
    struct Opened {
        std::string path;
        int index;
        std::unique_ptr<GlyphSource> source; // nullptr when the face would not open
    };

    // The source of `face`, opened on first use; nullptr when it would not open.
    GlyphSource* opened(const FaceLocation& face);

    const FaceCatalog& catalog_;
    const FreeTypeLibrary& library_;
    std::vector<std::string> families_;
    Weight weight_;
    Slant slant_;
    int pixel_size_;
    std::vector<Opened> opened_; // few: a text rarely needs more than two or three faces
};

} // namespace pm::fonts
