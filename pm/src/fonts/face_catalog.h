// The installed faces, as fontconfig finds them: which family draws a name, and in which file.
#pragma once

#include "fonts/glyph_source.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct _FcConfig;

namespace pm::fonts {

// Where a face lives, and what it is.
struct FaceLocation {
    std::string path;
    int index = 0; // the face's number within a collection file
    std::string family;
    Weight weight = Weight::Regular;
    Slant slant = Slant::Upright;
};

struct FaceQuery {
    std::span<const std::string_view> families; // best first
    Weight weight = Weight::Regular;
    Slant slant = Slant::Upright;
};

// One fontconfig configuration, owned: nothing here touches fontconfig's process-wide current
// configuration, so catalogs of different contents can live side by side (tests build one from
// a single folder, or an empty one).
class FaceCatalog {
public:
    // The machine's own configuration and fonts.
    static FaceCatalog system();
    // Only the font files directly in these folders, with no configuration files; no folders,
    // or folders that do not exist, give an empty catalog.
    static FaceCatalog from_directories(std::span<const std::string> directories);

    ~FaceCatalog();
    // Owns the configuration: moved, never copied.
    FaceCatalog(FaceCatalog&&) noexcept;
    FaceCatalog& operator=(FaceCatalog&&) noexcept;
    FaceCatalog(const FaceCatalog&) = delete;
    FaceCatalog& operator=(const FaceCatalog&) = delete;

    // The installed family called `name` (letter case ignored), spelt as installed.
    std::optional<std::string> installed_family(std::string_view name) const;

    // The installed scalable families, each once, sorted without regard to letter case.
    std::vector<std::string> families() const;

    // The installed scalable faces, best for the query first: its families in order while any is
    // installed, then what the configuration substitutes, then every other face. A caller
    // takes the first one it can open, so that a face whose file has gone is skipped. Empty
    // only for a catalog without faces.
    std::vector<FaceLocation> ranked(const FaceQuery& query) const;

    // The best face for the query that has a glyph for `code_point`, or nullopt when no
    // installed face has one.
    std::optional<FaceLocation> best_covering(const FaceQuery& query, char32_t code_point) const;

private:
    struct ConfigDeleter {
        void operator()(_FcConfig* config) const;
    };
    explicit FaceCatalog(std::unique_ptr<_FcConfig, ConfigDeleter> config);

    std::unique_ptr<_FcConfig, ConfigDeleter> config_;
};

} // namespace pm::fonts
