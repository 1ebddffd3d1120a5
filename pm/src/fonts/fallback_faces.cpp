// FallbackFaces: finding, opening and keeping the faces that cover what the primary face lacks.
#include "fonts/fallback_faces.h"

#include "fonts/outline_source.h"

#include <algorithm>
#include <string_view>

namespace pm::fonts {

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
    if (!face)
        return nullptr;
    auto it = std::find_if(opened_.begin(), opened_.end(), [&](const Opened& o) {
        return o.path == face->path && o.index == face->index;
    });
    if (it == opened_.end()) {
        opened_.push_back(
            {face->path, face->index, OutlineSource::open(library_, *face, pixel_size_, slant_)});
        it = std::prev(opened_.end());
    }
    return it->source.get();
}

} // namespace pm::fonts
