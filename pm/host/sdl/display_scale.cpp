// The integer scale factor from the environment, a setting or the display.
#include "display_scale.h"

#include <charconv>
#include <cmath>

namespace pm::sdl {

namespace {

// Tries the sources for the scale in turn and returns at the first usable one. The environment
// text and the setting must already lie in 1..kMaxScale, while the result from the display's dpi
// is clamped into it.
bool valid(int scale) {
    return scale >= 1 && scale <= kMaxScale;
}

std::optional<int> parse_scale(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end check refuses "2x" and
    // "1.5".
    if (error != std::errc() || end != text.data() + text.size() || !valid(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

ScaleChoice choose_scale(std::optional<std::string_view> env_value, std::optional<int> setting,
                         std::optional<float> display_dpi) {
    ScaleChoice choice;
    if (env_value) {
        if (const std::optional<int> scale = parse_scale(*env_value)) {
            choice.scale = *scale;
            return choice;
        }
        // The warning stays in the choice whichever later source sets the scale.
        choice.warning = "corvane: CORVANE_SCALE=" + std::string(*env_value) +
                         " ignored: expected a whole number from 1 to " + std::to_string(kMaxScale);
    }
    if (setting && valid(*setting)) {
        choice.scale = *setting;
        return choice;
    }
    if (display_dpi && std::isfinite(*display_dpi) && *display_dpi > 0) {
        // 120 dpi is 1.25 and gives 1; 40 dpi rounds to 0 and is raised to 1.
        const long rounded = std::lround(*display_dpi / 96.0f);
        choice.scale = rounded < 1           ? 1
                       : rounded > kMaxScale ? kMaxScale
                                             : static_cast<int>(rounded);
    }
    return choice;
}

} // namespace pm::sdl
