// A presentation space's logical colour table: index mode with PM's default colours, or RGB.
#pragma once

#include "core/result.h"
#include "gfx/color.h"
#include "pm/pmtypes.h"

#include <array>
#include <optional>
#include <span>

namespace pm::gpi {

enum class ColorMode { Index, Rgb };

// Whether a colour is drawn in front (lines, text) or behind (areas erased, text boxes):
// CLR_DEFAULT means the neutral colour in front and the background colour behind.
enum class ColorRole { Foreground, Background };

class ColorTable {
public:
    // The largest index a table may hold; PM devices offer at least 256.
    static constexpr int kMaxEntries = 256;
    // The default table's entries: CLR_BACKGROUND (0) to CLR_PALEGRAY (15).
    static constexpr int kDefaultEntries = 16;

    ColorTable() { reset(); }

    // The RGB that `color` stands for, or nothing when it is not valid in this mode (an index
    // past the table, a negative value other than the CLR_ specials, RGB above 0xFFFFFF).
    std::optional<gfx::Rgb> resolve(LONG color, ColorRole role) const;
    // What GpiQueryPel reports for a pixel: RGB in RGB mode, else the index of the exact entry
    // or, without one, of the nearest.
    LONG color_of_pixel(gfx::Rgb pixel) const;

    // GpiCreateLogColorTable: LCOL_RESET first restores the default table; LCOLF_INDRGB and
    // LCOLF_CONSECRGB then load entries in index mode, LCOLF_RGB switches to RGB mode. Nothing
    // changes when the arguments are refused.
    Status create(ULONG options, LONG format, LONG start, std::span<const LONG> table);

private:
    void reset();

    ColorMode mode_ = ColorMode::Index;
    std::array<gfx::Rgb, kMaxEntries> entries_{};
    int size_ = kDefaultEntries;
};

} // namespace pm::gpi
