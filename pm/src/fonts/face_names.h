// PM's face names and the installed families that draw them.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace pm::fonts {

enum class GenericFamily { Sans, Serif, Mono };

struct PmFace {
    std::string_view name; // the spelling reported back (FATTRS szFacename)
    GenericFamily family;
};

// The face that a name which is neither a PM face nor an installed family stands for.
inline constexpr std::string_view kDefaultFaceName = "Helv";

// The PM face of `name`, compared without regard to letter case, or nullopt when the name is
// not one of PM's ("Helv", "Tms Rmn", "Courier", "System Proportional", ...).
std::optional<PmFace> pm_face(std::string_view name);

// Every PM face name, in the table's order (the font dialog offers them).
std::span<const PmFace> pm_faces();

// The fontconfig families to try for a generic family, best first. The last entry is
// fontconfig's own alias, so that a machine with none of the preferred families still gets its
// configured default before any face at all.
std::span<const std::string_view> preferred_families(GenericFamily family);

} // namespace pm::fonts
