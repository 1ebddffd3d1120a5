// Window presentation spaces: the window's place in its surface, clipping, damage, its font.
#include "gfx/surface.h"
#include "gpi_fixture.h"

#include <cstring>

namespace pm::gpi::testing {
namespace {

constexpr gfx::Rgb kDesk = 0x204060;

// A 20 x 10 window whose lower left corner is at surface column 5, just above surface row 20
// (so its rows are surface rows 10 to 19), with a sibling covering its top right corner.
class WindowPsTest : public ::testing::Test {
protected:
    const Rect window_ = Rect::from_size(5, 10, 20, 10);
    const Rect sibling_ = {15, 8, 30, 14};
    const Point origin_{5, 20};

    Region visible() const {
        Region r(window_);
        r.subtract(sibling_);
        return r;
    }
    char at(int x, int y) const {
        const gfx::Rgb p = surface_.bitmap().pixel(x, y);
        return p == kDesk ? '.' : p == 0xCCCCCC ? 'p' : p == 0x000000 ? '#' : '?';
    }

    DrawingCore core_;
    Gpi& gpi_ = core_.gpi();
    gfx::Surface surface_{{32, 24}, kDesk};
};

TEST_F(WindowPsTest, DrawsInWindowCoordinatesWithinTheVisiblePart) {
    surface_.take_damage();
    const HPS hps = create_window_ps(surface_, origin_, visible());
    ASSERT_NE(hps, NULLHANDLE);
    const RECTL everything{-50, -50, 100, 100};
    ASSERT_TRUE(WinFillRect(hps, &everything, CLR_PALEGRAY));
    const POINTL from{0, 0};
    const POINTL to{19, 0};
    ASSERT_TRUE(GpiMove(hps, &from));
    ASSERT_EQ(GpiLine(hps, &to), GPI_OK);
    EXPECT_TRUE(destroy_ps(hps));

    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) {
            const Point p{x, y};
            const char expected = !visible().contains(p) ? '.' : y == 19 ? '#' : 'p';
            EXPECT_EQ(at(x, y), expected) << x << "," << y;
        }
    // What was drawn is damage, and nothing outside the window is.
    const Region damage = surface_.take_damage();
    Region missing = visible();
    missing.subtract(damage);
    EXPECT_TRUE(missing.empty());
    Region outside = damage;
    outside.subtract(window_);
    EXPECT_TRUE(outside.empty());
}

TEST_F(WindowPsTest, QueryPelSeesTheWindowsPixels) {
    const HPS hps = create_window_ps(surface_, origin_, visible());
    const RECTL corner{0, 0, 1, 1};
    ASSERT_TRUE(WinFillRect(hps, &corner, CLR_DARKGRAY));
    const POINTL p{0, 0};
    EXPECT_EQ(GpiQueryPel(hps, &p), CLR_DARKGRAY);
    EXPECT_EQ(surface_.bitmap().pixel(5, 19), 0x808080u);
    destroy_ps(hps);
}

TEST_F(WindowPsTest, StartsInTheWindowsFont) {
    REQUIRE_FONT_PACKAGES();
    const auto height_of = [](HPS hps) {
        POINTL box[TXTBOX_COUNT];
        EXPECT_TRUE(GpiQueryTextBox(hps, 2, "Hg", TXTBOX_COUNT, box));
        return box[TXTBOX_TOPLEFT].y - box[TXTBOX_BOTTOMLEFT].y;
    };
    const HPS plain = create_window_ps(surface_, origin_, visible());
    const HPS large = create_window_ps(surface_, origin_, visible(), "24.Times New Roman");
    const HPS broken = create_window_ps(surface_, origin_, visible(), "garbage");
    EXPECT_GT(height_of(large), height_of(plain) + 10);
    EXPECT_EQ(height_of(broken), height_of(plain)) << "a broken value gives the system font";
    // The window's font is the default character set: deleting another one keeps it.
    FATTRS courier{};
    courier.usRecordLength = sizeof courier;
    std::strcpy(courier.szFacename, "Courier");
    ASSERT_EQ(GpiCreateLogFont(large, nullptr, 4, &courier), FONT_MATCH);
    ASSERT_TRUE(GpiSetCharSet(large, 4));
    ASSERT_TRUE(GpiSetCharSet(large, LCID_DEFAULT));
    EXPECT_GT(height_of(large), height_of(plain) + 10);
    for (const HPS h : {plain, large, broken})
        EXPECT_TRUE(destroy_ps(h));
    EXPECT_EQ(gpi_.live_spaces(), 0u);
}

} // namespace
} // namespace pm::gpi::testing
