// FontRegistry: choosing faces for PM names, opening them, and keeping the Fonts.
#include "fonts/font_registry.h"

#include "fonts/bitmap_source.h"
#include "fonts/face_names.h"
#include "fonts/outline_source.h"

#include <algorithm>
#include <cmath>

namespace pm::fonts {
namespace {

Resolution sane(Resolution r) {
    r.dpi = std::clamp(r.dpi, 24, 2400);
    // A NaN compares false with both bounds, so std::clamp would hand it back unchanged; a
    // non-finite scale becomes 1.0 before it can reach pixel_size().
    r.scale = std::isfinite(r.scale) ? std::clamp(r.scale, 0.25, 8.0) : 1.0;
    return r;
}

std::vector<std::string> to_strings(std::span<const std::string_view> views) {
    return {views.begin(), views.end()};
}

} // namespace

FontRegistry::FontRegistry(FaceCatalog catalog, Resolution resolution)
    : catalog_(std::move(catalog)), resolution_(sane(resolution)) {}

int FontRegistry::pixel_size(int points) const {
    // 10 points at 96 dpi and scale 1.5 give 10 * 96 * 1.5 / 72 = 20 pixels; at scale 1.0 they
    // give 13.33, which rounds to 13.
    const double pixels = points * resolution_.dpi * resolution_.scale / 72.0;
    return static_cast<int>(std::clamp(std::lround(pixels), 1L, static_cast<long>(kMaxPixelSize)));
}

// Answers are kept under the name as asked, so "helv" and "Helv" take two entries that report the
// same face. The returned reference stays good while more names are added, because unordered_map
// does not move its elements.
const FontRegistry::FaceChoice& FontRegistry::choose_face(const std::string& name) {
    if (auto it = faces_.find(name); it != faces_.end())
        return it->second;
    FaceChoice choice;
    if (std::optional<PmFace> pm = pm_face(name)) {
        choice = {std::string(pm->name), to_strings(preferred_families(pm->family))};
    } else if (std::optional<std::string> installed = catalog_.installed_family(name)) {
        // The sans families follow the installed one, so text still has outline faces to try if
        // none of that family's files open.
        choice = {*installed, {*installed}};
        for (std::string_view family : preferred_families(GenericFamily::Sans))
            choice.families.emplace_back(family);
    } else {
        choice = {std::string(kDefaultFaceName),
                  to_strings(preferred_families(GenericFamily::Sans))};
    }
    return faces_.emplace(name, std::move(choice)).first->second;
}

FontSpec FontRegistry::realised_spec(const FontSpec& font_spec) {
    return {clamp_points(font_spec.points), choose_face(font_spec.face).name, font_spec.attrs};
}

Font& FontRegistry::font(const FontSpec& font_spec) {
    // The key comes from the realised spec, so two unknown face names with the same size and
    // attributes share one Font.
    const FontSpec realised = realised_spec(font_spec);
    std::string key = format_font_name_size(realised);
    if (auto it = fonts_.find(key); it != fonts_.end())
        return *it->second;
    // realised_spec() has already entered this face in faces_, so choose_face() is only a lookup
    // here. The unique_ptr keeps the Font at one address when the map rehashes.
    return *fonts_.emplace(std::move(key), realise(realised, choose_face(font_spec.face)))
                .first->second;
}

Font& FontRegistry::font_from_name_size(std::string_view value) {
    return font(parse_font_name_size(value, system_font_spec()).font_spec);
}

std::unique_ptr<Font> FontRegistry::realise(const FontSpec& font_spec, const FaceChoice& face) {
    const int pixels = pixel_size(font_spec.points);
    const Weight weight = has(font_spec.attrs, FontAttr::Bold) ? Weight::Bold : Weight::Regular;
    const Slant slant = has(font_spec.attrs, FontAttr::Italic) ? Slant::Italic : Slant::Upright;

    // The first face that opens: a face whose file has gone since fontconfig listed it is
    // passed over, and with no usable face at all the built-in font keeps text visible.
    std::unique_ptr<GlyphSource> primary;
    // These views point into the strings of face.families, which must stay unchanged while they
    // are in use.
    const std::vector<std::string_view> families(face.families.begin(), face.families.end());
    // open() takes the slant because it can synthesise it; the weight only guides the ranking, and
    // the source's metrics tell whether the face found is really bold.
    for (const FaceLocation& location : catalog_.ranked({families, weight, slant}))
        if ((primary = OutlineSource::open(library_, location, pixels, slant)))
            break;
    if (!primary)
        primary = std::make_unique<BitmapSource>(pixels);

    auto fallback =
        std::make_unique<FallbackFaces>(catalog_, library_, face.families, weight, slant, pixels);
    return std::make_unique<Font>(font_spec, std::move(primary), std::move(fallback));
}

DialogUnits FontRegistry::dialog_units() {
    const FontMetrics& m = system_font().metrics();
    return {m.ave_char_width, m.line_height};
}

} // namespace pm::fonts
