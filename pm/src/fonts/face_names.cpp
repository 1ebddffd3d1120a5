// The table of PM face names and the families preferred for each of them.
#include "fonts/face_names.h"

#include "text/ascii.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace pm::fonts {
namespace {

constexpr std::array<PmFace, 11> kPmFaces{{
    {"Helv", GenericFamily::Sans},
    {"Helvetica", GenericFamily::Sans},
    {"System Proportional", GenericFamily::Sans},
    {"WarpSans", GenericFamily::Sans},
    {"Tms Rmn", GenericFamily::Serif},
    {"Times New Roman", GenericFamily::Serif},
    {"Times", GenericFamily::Serif},
    {"Times Roman", GenericFamily::Serif},
    {"Courier", GenericFamily::Mono},
    {"System VIO", GenericFamily::Mono},
    {"System Monospaced", GenericFamily::Mono},
}};

// The preferred faces carry full TrueType hinting and stay crisp at 8 to 10 points. DejaVu
// Sans is chosen for the sans face over Liberation Sans because its hinted stems stay one
// pixel wide and its letters open at 11-13 pixel lines; the Liberation faces keep the metrics
// of the classic Times and Courier designs that PM's serif and monospaced faces had.
constexpr std::array<std::string_view, 3> kSans{"DejaVu Sans", "Liberation Sans", "sans-serif"};
constexpr std::array<std::string_view, 3> kSerif{"Liberation Serif", "DejaVu Serif", "serif"};
constexpr std::array<std::string_view, 3> kMono{"DejaVu Sans Mono", "Liberation Mono", "monospace"};

} // namespace

std::optional<PmFace> pm_face(std::string_view name) {
    for (const PmFace& face : kPmFaces)
        if (equal_ignoring_case(face.name, name))
            return face;
    return std::nullopt;
}

std::span<const PmFace> pm_faces() {
    return kPmFaces;
}

std::span<const std::string_view> preferred_families(GenericFamily family) {
    switch (family) {
    case GenericFamily::Sans: return kSans;
    case GenericFamily::Serif: return kSerif;
    case GenericFamily::Mono: return kMono;
    }
    return kSans;
}

} // namespace pm::fonts
