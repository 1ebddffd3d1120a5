// FaceCatalog over fontconfig: patterns, matching and listing, each fontconfig object owned.
#include "fonts/face_catalog.h"

#include "text/ascii.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace pm::fonts {
namespace {

// unique_ptr runs these deleters only on non-null pointers, so a fontconfig call that returned
// null needs no cleanup of its own.
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct CharSetDeleter {
    void operator()(FcCharSet* s) const { FcCharSetDestroy(s); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;

// The result points into the buffer of `s`. Callers may pass a temporary string because it lives
// until the end of the full expression, and fontconfig copies the text it is given.
const FcChar8* fc_text(const std::string& s) {
    return reinterpret_cast<const FcChar8*>(s.c_str());
}

Pattern query_pattern(FcConfig* config, const FaceQuery& query) {
    Pattern pattern(FcPatternCreate());
    // Families are appended in the query's order, and fontconfig prefers earlier values, so the
    // caller's first choice stays the strongest.
    for (std::string_view family : query.families)
        FcPatternAddString(pattern.get(), FC_FAMILY, fc_text(std::string(family)));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT,
                        query.weight == Weight::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT,
                        query.slant == Slant::Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Bitmap strikes cannot be drawn at every size: outline faces only.
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // The configuration's rules run first, so that they see only what the query asked for. The
    // defaults then fill in whatever is still unset. FcFontSort expects a pattern that has been
    // through both steps.
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

// Every face of the catalog, best for the query first; with `covering`, coverage of that
// character counts in the order.
FontSet sorted_fonts(FcConfig* config, const FaceQuery& query, std::optional<char32_t> covering) {
    Pattern pattern = query_pattern(config, query);
    if (covering) {
        // The pattern takes its own reference to the character set, so `wanted` can be released at
        // the end of this block, before the sort.
        std::unique_ptr<FcCharSet, CharSetDeleter> wanted(FcCharSetCreate());
        FcCharSetAddChar(wanted.get(), *covering);
        FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    }
    FcResult result = FcResultNoMatch;
    // FcFalse turns trimming off. With trimming, fontconfig would drop faces that add no new
    // characters to those before them, and ranked() could no longer list every scalable face. The
    // set can be null, which both callers check for.
    return FontSet(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
}

// Only the file name is required. Any other property that cannot be read keeps the value set
// beforehand: index 0, an empty family, regular weight or upright slant. The strings fontconfig
// returns belong to `font`, so they are copied and the result can outlive the font set.
std::optional<FaceLocation> location_of(const FcPattern* font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch)
        return std::nullopt;
    FaceLocation loc;
    loc.path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(font, FC_INDEX, 0, &loc.index);
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch)
        loc.family = reinterpret_cast<const char*>(family);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
    // fontconfig's finer weight scale is cut into two here: medium counts as Regular, while
    // demibold, bold and black count as Bold.
    loc.weight = weight >= FC_WEIGHT_DEMIBOLD ? Weight::Bold : Weight::Regular;
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font, FC_SLANT, 0, &slant);
    // Oblique faces count as Italic too, since anything but roman does.
    loc.slant = slant == FC_SLANT_ROMAN ? Slant::Upright : Slant::Italic;
    return loc;
}

} // namespace

void FaceCatalog::ConfigDeleter::operator()(_FcConfig* config) const {
    FcConfigDestroy(config);
}

FaceCatalog::FaceCatalog(std::unique_ptr<_FcConfig, ConfigDeleter> config)
    : config_(std::move(config)) {}
FaceCatalog::~FaceCatalog() = default;
// A moved-from catalog holds a null configuration, which fontconfig takes to mean the process-wide
// current one. It must be assigned to or destroyed, not queried.
FaceCatalog::FaceCatalog(FaceCatalog&&) noexcept = default;
FaceCatalog& FaceCatalog::operator=(FaceCatalog&&) noexcept = default;

FaceCatalog FaceCatalog::system() {
    // A fresh configuration of its own, loaded from the usual files; never the current one.
    FcConfig* config = FcInitLoadConfigAndFonts();
    // If loading fails, an empty configuration stands in, so lookups find no faces instead of
    // reaching the current configuration through a null pointer.
    return FaceCatalog(
        std::unique_ptr<_FcConfig, ConfigDeleter>(config ? config : FcConfigCreate()));
}

FaceCatalog FaceCatalog::from_directories(std::span<const std::string> directories) {
    std::unique_ptr<_FcConfig, ConfigDeleter> config(FcConfigCreate());
    // File by file: adding a whole folder would make fontconfig look for a cache folder to
    // write, which a configuration without configuration files does not have.
    std::error_code error;
    // The `error` overload turns a folder that cannot be opened into an empty range, so it adds
    // nothing. Subfolders are not entered. The result of adding a file is ignored, so a file that
    // fontconfig cannot read as a font is passed over.
    for (const std::string& dir : directories)
        for (const auto& entry : std::filesystem::directory_iterator(dir, error))
            if (entry.is_regular_file(error))
                FcConfigAppFontAddFile(config.get(), fc_text(entry.path().string()));
    return FaceCatalog(std::move(config));
}

// Unlike families(), this does not ask for scalable faces, so a family that exists only as bitmaps
// is found as well.
std::optional<std::string> FaceCatalog::installed_family(std::string_view name) const {
    if (name.empty())
        return std::nullopt;
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, fc_text(std::string(name)));
    // Asking for the family property alone folds the styles of one family into a single entry.
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    FontSet fonts(FcFontList(config_.get(), pattern.get(), objects.get()));
    if (!fonts)
        return std::nullopt;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        // A face can carry several family names, for example in different languages. Each is tried
        // until fontconfig has no more, and the one that matched is returned, not the face's
        // first: "dejavu sans" gives "DejaVu Sans".
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch;
             ++n) {
            std::string_view spelt(reinterpret_cast<const char*>(family));
            if (equal_ignoring_case(spelt, name))
                return std::string(spelt);
        }
    }
    return std::nullopt;
}

std::vector<std::string> FaceCatalog::families() const {
    Pattern pattern(FcPatternCreate());
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    FontSet fonts(FcFontList(config_.get(), pattern.get(), objects.get()));
    std::vector<std::string> names;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        // Only the first name is taken, so a face with names in several languages is listed once.
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
            names.emplace_back(reinterpret_cast<const char*>(family));
    }
    // std::unique removes only neighbouring duplicates, so the sort has to ignore case in the same
    // way. "Courier" and "COURIER" then stand side by side and one of them is kept.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return less_ignoring_case(a, b); });
    names.erase(std::unique(names.begin(), names.end(),
                            [](const std::string& a, const std::string& b) {
                                return equal_ignoring_case(a, b);
                            }),
                names.end());
    return names;
}

std::vector<FaceLocation> FaceCatalog::ranked(const FaceQuery& query) const {
    std::vector<FaceLocation> faces;
    FontSet sorted = sorted_fonts(config_.get(), query, std::nullopt);
    // fontconfig's order is kept, and a face without a file name is left out because it could not
    // be opened.
    for (int i = 0; sorted && i < sorted->nfont; ++i)
        if (std::optional<FaceLocation> loc = location_of(sorted->fonts[i]))
            faces.push_back(std::move(*loc));
    return faces;
}

std::optional<FaceLocation> FaceCatalog::best_covering(const FaceQuery& query,
                                                       char32_t code_point) const {
    // Coverage is only one weight in fontconfig's ranking, so the first face in the order
    // that really has the character is the one taken.
    FontSet sorted = sorted_fonts(config_.get(), query, code_point);
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        FcCharSet* charset = nullptr;
        // The character set still belongs to the font's pattern and must not be destroyed here.
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch &&
            FcCharSetHasChar(charset, code_point))
            return location_of(sorted->fonts[i]);
    }
    return std::nullopt;
}

} // namespace pm::fonts
