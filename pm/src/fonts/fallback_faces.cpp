// FallbackFaces: finding, opening and keeping the faces that cover what the primary face lacks.
#include "fonts/fallback_faces.h"

#include "fonts/colour_source.h"
#include "fonts/outline_source.h"

#include <algorithm>
#include <string_view>

namespace pm::fonts {
namespace {

// An outline face, else a face of colour bitmaps (emoji).
std::unique_ptr<GlyphSource> open_source(const FreeTypeLibrary& library, const FaceLocation& face,
                                         int pixel_size, Slant slant) {
    if (auto outline = OutlineSource::open(library, face, pixel_size, slant))
        return outline;
    return ColourSource::open(library, face, pixel_size);
}

} // namespace

FallbackFaces::FallbackFaces(const FaceCatalog& catalog, const FreeTypeLibrary& library,
                             std::vector<std::string> families, Weight weight, Slant slant,
                             int pixel_size)
    : catalog_(catalog), library_(library), families_(std::move(families)), weight_(weight),
      slant_(slant), pixel_size_(pixel_size) {}

GlyphSource* FallbackFaces::source_for(char32_t code_point) {
    // A face already borrowed from usually has the neighbours of the characters it gave (the
    // rest of a script), and asking it is far cheaper than ranking every installed face again.
    for (const Opened& o : opened_)
        if (o.source && o.source->has_glyph(code_point))
            return o.source.get();
    const std::vector<std::string_view> families(families_.begin(), families_.end());
    const std::optional<FaceLocation> face =
        catalog_.best_covering({families, weight_, slant_}, code_point);
    return face ? opened(*face) : nullptr;
}

GlyphSource* FallbackFaces::colour_source_for(char32_t code_point) {
    // fontconfig's generic family "emoji" names the colour faces.
    const std::string_view emoji[] = {"emoji"};
    const std::optional<FaceLocation> face =
        catalog_.best_covering({emoji, Weight::Regular, Slant::Upright}, code_point);
    GlyphSource* source = face ? opened(*face) : nullptr;
    return source && source->draws_colour() ? source : nullptr;
}

GlyphSource* FallbackFaces::opened(const FaceLocation& face) {
    auto it = std::find_if(opened_.begin(), opened_.end(), [&](const Opened& o) {
        return o.path == face.path && o.index == face.index;
    });
    if (it == opened_.end()) {
        opened_.push_back(
            {face.path, face.index, open_source(library_, face, pixel_size_, slant_)});
        it = std::prev(opened_.end());
    }
    return it->source.get();
}

} // namespace pm::fonts
