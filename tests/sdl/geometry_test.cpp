// The SDL host's coordinate conversions and its choice of scale factor.
#include "sdl/desktop_geometry.h"
#include "sdl/display_scale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pm::sdl {
namespace {

// Runs tables of cases through DesktopGeometry and choose_scale. Rectangles go from PM's desktop,
// which counts rows from the bottom, to the host's, which counts from the top, and back again;
// points go only from host to desktop. The scale cases set an environment value, a setting and a
// display density against each other.
struct RectCase {
    const char* name;
    int scale;
    Point origin;
    Rect desktop;
    SDL_Rect host;
};

// A 1000 x 800 desktop: PM's y1 is the top edge, so a window touching the top has host y 0.
const RectCase kRects[] = {
    {"lower left corner", 1, {}, {0, 0, 100, 50}, {0, 750, 100, 50}},
    {"top edge", 1, {}, {10, 700, 110, 800}, {10, 0, 100, 100}},
    {"scaled", 2, {}, {10, 700, 110, 800}, {20, 0, 200, 200}},
    {"second display", 1, {1920, 0}, {0, 0, 100, 50}, {1920, 750, 100, 50}},
    {"partly off screen", 1, {}, {-20, -10, 30, 40}, {-20, 760, 50, 50}},
};

TEST(DesktopGeometry, RectanglesConvertBothWays) {
    for (const RectCase& c : kRects) {
        SCOPED_TRACE(c.name);
        const DesktopGeometry geometry({1000, 800}, c.scale, c.origin);
        const SDL_Rect host = geometry.host_rect(c.desktop);
        EXPECT_EQ(host.x, c.host.x);
        EXPECT_EQ(host.y, c.host.y);
        EXPECT_EQ(host.w, c.host.w);
        EXPECT_EQ(host.h, c.host.h);
        // The way back starts from the computed rectangle, so both directions have to agree,
        // origin and scale included.
        EXPECT_EQ(geometry.desktop_rect(host), c.desktop);
    }
}

TEST(DesktopGeometry, HostPixelsThatFillNoLogicalPixelAreDropped) {
    const DesktopGeometry geometry({1000, 800}, 2);
    // 201 x 101 host pixels at (21, 1) hold 100 x 50 whole logical pixels from (10, 0).
    EXPECT_EQ(geometry.desktop_rect({21, 1, 201, 101}), (Rect{10, 750, 110, 800}));
}

// The host position is in host pixels from the window's top left corner, and is negative once the
// pointer is dragged out to the left or above.
struct PointCase {
    const char* name;
    int scale;
    int host_x;
    int host_y;
    Point desktop;
};

// Window (100, 200)-(300, 400): its top host row is PM row 399.
const PointCase kPoints[] = {
    {"top left pixel", 1, 0, 0, {100, 399}},
    {"bottom right pixel", 1, 199, 199, {299, 200}},
    {"scaled, second host pixel of the first logical one", 2, 1, 1, {100, 399}},
    {"scaled, next logical pixel", 2, 2, 2, {101, 398}},
    {"dragged out to the left and above", 2, -1, -3, {99, 401}},
};

TEST(DesktopGeometry, PointsInAWindowMapToTheDesktop) {
    for (const PointCase& c : kPoints) {
        SCOPED_TRACE(c.name);
        const DesktopGeometry geometry({1000, 800}, c.scale);
        // Division has to round down, not towards zero: at scale 2, x -1 becomes -1 and gives 99,
        // and y -3 becomes -2 and gives 399 + 2 = 401. Truncating would give 100 and 400.
        EXPECT_EQ(geometry.desktop_point_in({100, 200, 300, 400}, c.host_x, c.host_y), c.desktop);
    }
}

TEST(DesktopGeometry, PointsOnAVirtualDesktopAndRowsFromTheTop) {
    const DesktopGeometry geometry({1000, 800}, 2);
    EXPECT_EQ(geometry.desktop_point(0, 0), (Point{0, 799}));
    // At scale 2 the desktop covers 2000 x 1600 host pixels, so this is the last one, bottom
    // right.
    EXPECT_EQ(geometry.desktop_point(1999, 1599), (Point{999, 0}));
    // Only the rows are flipped here, 800 - 100 = 700 and 800 - 0 = 800; the scale of 2 plays no
    // part.
    EXPECT_EQ(geometry.rows_from_top({10, 0, 20, 100}), (Rect{10, 700, 20, 800}));
}

struct ScaleCase {
    const char* name;
    std::optional<std::string_view> env;
    std::optional<int> setting;
    std::optional<float> dpi;
    int scale;
    bool warns;
};

// The density is divided by 96 and rounded: 120 gives 1.25 and so 1, 144 gives 1.5 and so 2. A
// refused value falls through to the next source: environment "0" yields to the setting 3, and "9"
// to the display's 1. Only a refused environment value warns; a setting of 0 is passed over
// silently.
const ScaleCase kScales[] = {
    {"nothing known", std::nullopt, std::nullopt, std::nullopt, 1, false},
    {"ordinary display", std::nullopt, std::nullopt, 96.0f, 1, false},
    {"120 dpi stays 1", std::nullopt, std::nullopt, 120.0f, 1, false},
    {"144 dpi rounds to 2", std::nullopt, std::nullopt, 144.0f, 2, false},
    {"4K at 27 inch", std::nullopt, std::nullopt, 163.0f, 2, false},
    {"very dense display is capped", std::nullopt, std::nullopt, 2000.0f, kMaxScale, false},
    {"nonsense dpi", std::nullopt, std::nullopt, std::nanf(""), 1, false},
    {"setting beats the display", std::nullopt, 3, 96.0f, 3, false},
    {"out of range setting is ignored", std::nullopt, 0, 192.0f, 2, false},
    {"environment beats the setting", "2", 3, 96.0f, 2, false},
    {"environment zero", "0", 3, 96.0f, 3, true},
    {"environment too large", "9", std::nullopt, 96.0f, 1, true},
    {"environment with a suffix", "2x", std::nullopt, 192.0f, 2, true},
    {"environment not a number", "big", std::nullopt, std::nullopt, 1, true},
};

TEST(DisplayScale, PrecedenceAndRefusals) {
    for (const ScaleCase& c : kScales) {
        SCOPED_TRACE(c.name);
        const ScaleChoice choice = choose_scale(c.env, c.setting, c.dpi);
        EXPECT_EQ(choice.scale, c.scale);
        EXPECT_EQ(!choice.warning.empty(), c.warns) << choice.warning;
    }
}

} // namespace
} // namespace pm::sdl
