// Picks the integer factor by which the host enlarges the PM desktop on a dense display.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pm::sdl {

inline constexpr int kMaxScale = 8;

struct ScaleChoice {
    int scale = 1;
    std::string warning; // one line for stderr when a given value was refused, else empty
};

// In order of precedence: `env_value` (CORVANE_SCALE, as the user's per-launch override), the
// host setting, then the display's dots per inch (96 is one logical pixel per host pixel; the
// nearest whole multiple is taken, so 144 dpi and above gives 2). A value that is not a whole
// number from 1 to kMaxScale is refused and the next source decides.
ScaleChoice choose_scale(std::optional<std::string_view> env_value, std::optional<int> setting,
                         std::optional<float> display_dpi);

} // namespace pm::sdl
