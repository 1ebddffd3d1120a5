// The logical colour table and the default colours of PM's classic 16-colour palette.
#include "gpi/color_table.h"

#include "pm/pmgpi.h"

#include <limits>

namespace pm::gpi {

namespace {

// PM's default table: CLR_BACKGROUND white, then the bright and dark colours of the classic
// 16-colour display, CLR_NEUTRAL black, and the pale gray of PM's desktop controls.
constexpr std::array<gfx::Rgb, ColorTable::kDefaultEntries> kDefaultColors{
    0xFFFFFF, // CLR_BACKGROUND
    0x0000FF, // CLR_BLUE
    0xFF0000, // CLR_RED
    0xFF00FF, // CLR_PINK
    0x00FF00, // CLR_GREEN
    0x00FFFF, // CLR_CYAN
    0xFFFF00, // CLR_YELLOW
    0x000000, // CLR_NEUTRAL
    0x808080, // CLR_DARKGRAY
    0x000080, // CLR_DARKBLUE
    0x800000, // CLR_DARKRED
    0x800080, // CLR_DARKPINK
    0x008000, // CLR_DARKGREEN
    0x008080, // CLR_DARKCYAN
    0x808000, // CLR_BROWN
    0xCCCCCC, // CLR_PALEGRAY
};

// create refuses a call with any bit outside these. Of the three, only LCOL_RESET changes what it
// does.
constexpr ULONG kKnownOptions = LCOL_RESET | LCOL_REALIZABLE | LCOL_PURECOLOR;

bool is_rgb(LONG value) {
    return value >= 0 && value <= 0xFFFFFF;
}

// The squared distance between two colours. It orders them as the true distance would, so no root
// is taken. The int casts allow a negative difference: red 0x10 against 0x20 gives -16, which adds
// 256.
long long distance(gfx::Rgb a, gfx::Rgb b) {
    const long long dr = int(gfx::red_of(a)) - int(gfx::red_of(b));
    const long long dg = int(gfx::green_of(a)) - int(gfx::green_of(b));
    const long long db = int(gfx::blue_of(a)) - int(gfx::blue_of(b));
    return dr * dr + dg * dg + db * db;
}

} // namespace

void ColorTable::reset() {
    mode_ = ColorMode::Index;
    // Entries past the defaults become black, so indexes skipped by a later load have a defined
    // colour: loading only index 20 makes size_ 21, and 16 to 19 resolve to black.
    entries_.fill(0);
    std::copy(kDefaultColors.begin(), kDefaultColors.end(), entries_.begin());
    size_ = kDefaultEntries;
}

std::optional<gfx::Rgb> ColorTable::resolve(LONG color, ColorRole role) const {
    // The special values are handled before the mode is looked at, so black and white mean the
    // same in index and RGB mode.
    switch (color) {
    case CLR_FALSE:
    case CLR_BLACK: return 0x000000;
    case CLR_TRUE:
    case CLR_WHITE: return 0xFFFFFF;
    case CLR_DEFAULT:
        // The defaults follow the table's own entries, so reloading them changes the defaults.
        if (mode_ == ColorMode::Rgb)
            return role == ColorRole::Foreground ? 0x000000 : 0xFFFFFF;
        return entries_[role == ColorRole::Foreground ? CLR_NEUTRAL : CLR_BACKGROUND];
    default: break;
    }
    if (mode_ == ColorMode::Rgb)
        return is_rgb(color) ? std::optional<gfx::Rgb>(gfx::Rgb(color)) : std::nullopt;
    // size_ is one past the last valid index: the default table accepts 15 and refuses 16.
    if (color < 0 || color >= size_)
        return std::nullopt;
    return entries_[color];
}

LONG ColorTable::color_of_pixel(gfx::Rgb pixel) const {
    if (mode_ == ColorMode::Rgb)
        return LONG(pixel & gfx::kRgbMask);
    LONG best = 0;
    long long best_distance = std::numeric_limits<long long>::max();
    for (int i = 0; i < size_; ++i) {
        const long long d = distance(entries_[i], pixel);
        // An exact entry has distance 0 and cannot be beaten, and the strict comparison gives a
        // tie to the lowest index. With the default table, pixel 0x0000F0 is 225 from entry 1 and
        // 12544 from entry 9, so 1 is returned.
        if (d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

Status ColorTable::create(ULONG options, LONG format, LONG start, std::span<const LONG> table) {
    if ((options & ~kKnownOptions) != 0)
        return Error{PMERR_INVALID_FLAG};
    // All changes go into a copy that replaces the table only at the end, so an error found
    // half-way through the entries leaves the table as it was.
    ColorTable result = *this;
    if (options & LCOL_RESET)
        result.reset();
    switch (format) {
    // start and table are ignored here. The entries stay in place, and a later indexed load
    // without LCOL_RESET brings them back into use.
    case LCOLF_RGB: result.mode_ = ColorMode::Rgb; break;
    case LCOLF_CONSECRGB:
        // A run may end exactly at the limit: 6 entries from 250 fit, 7 are refused.
        if (start < 0 || start + static_cast<long long>(table.size()) > kMaxEntries)
            return Error{PMERR_INVALID_PARAMETER};
        result.mode_ = ColorMode::Index;
        for (std::size_t i = 0; i < table.size(); ++i) {
            if (!is_rgb(table[i]))
                return Error{PMERR_INVALID_COLOR};
            result.entries_[start + i] = gfx::Rgb(table[i]);
        }
        // A load never shrinks the table: 3 colours at index 2 leave the default size of 16, 4
        // colours at 20 raise it to 24.
        result.size_ = std::max(result.size_, int(start + table.size()));
        break;
    case LCOLF_INDRGB:
        // The table holds pairs of index and colour, so an odd count would leave an index without
        // its colour.
        if (table.size() % 2 != 0)
            return Error{PMERR_INVALID_PARAMETER};
        result.mode_ = ColorMode::Index;
        for (std::size_t i = 0; i < table.size(); i += 2) {
            const LONG index = table[i];
            if (index < 0 || index >= kMaxEntries)
                return Error{PMERR_INVALID_PARAMETER};
            if (!is_rgb(table[i + 1]))
                return Error{PMERR_INVALID_COLOR};
            result.entries_[index] = gfx::Rgb(table[i + 1]);
            // Pairs may come in any order, so the size follows the highest index seen. When an
            // index is repeated, the last pair wins.
            result.size_ = std::max(result.size_, int(index) + 1);
        }
        break;
    default: return Error{PMERR_INVALID_PARAMETER};
    }
    *this = result;
    return Status::success();
}

} // namespace pm::gpi
