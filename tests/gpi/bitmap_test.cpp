// Bitmap resources: GpiLoadBitmap from the registered resources, WinDrawBitmap, deletion.
#include "gpi_fixture.h"
#include "pm/pmres.h"

namespace pm::gpi::testing {
namespace {

// Loads small palette pictures that are registered as resources, draws them into the fixture's 8 x
// 6 bitmap and compares the result as text. File-level resource objects tie each picture to an id,
// and the tests reach the pictures through those ids alone. Window and bitmap coordinates count y
// up from the bottom, while the expected pictures list the top row first.
constexpr ULONG kPalette[16] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
// A 4 x 3 picture: red top row, green middle, blue bottom, a transparent pixel in the middle.
constexpr const char* kRows[] = {"1111", "2.22", "3334"};
// Each digit is an index into kPalette, so the bottom row "3334" is three blue pixels and a white
// one. Rows are listed from the top.
constexpr PMPALETTEIMAGE kPicture{4, 3, kPalette, kRows};
// The second row is one character short of the declared width of 2, so loading has to fail.
constexpr const char* kShortRows[] = {"11", "2"};
constexpr PMPALETTEIMAGE kBroken{2, 2, kPalette, kShortRows};
constexpr const char* kBadRows[] = {"1x"};
constexpr PMPALETTEIMAGE kBadCharacter{2, 1, kPalette, kBadRows};

constexpr ULONG kPictureId = 901;
constexpr ULONG kBrokenId = 902;
constexpr ULONG kBadCharacterId = 903;
// These objects live for the whole run and hold the addresses of the pictures, which are
// file-level constants and so live as long.
const PmResource picture_resource(NULLHANDLE, kPictureId, &kPicture);
const PmResource broken_resource(NULLHANDLE, kBrokenId, &kBroken);
const PmResource bad_resource(NULLHANDLE, kBadCharacterId, &kBadCharacter);

class BitmapTest : public GpiTest {
protected:
    // 0x123456 is the untouched background. It matches no palette colour, so a dot inside the
    // picture proves that the transparent pixel was left alone.
    Picture drawn() const {
        return picture(
            bitmap_,
            {{0x123456, '.'}, {0xFF0000, 'r'}, {0x00FF00, 'g'}, {0x0000FF, 'b'}, {0xFFFFFF, 'w'}});
    }
};

TEST_F(BitmapTest, DrawsWithItsLowerLeftAtThePoint) {
    const HBITMAP hbm = GpiLoadBitmap(hps_, NULLHANDLE, kPictureId, 0, 0);
    ASSERT_NE(hbm, NULLHANDLE);
    // The picture's bottom row lands in window row 1, which is the fifth of the six text rows.
    const POINTL at{1, 1};
    ASSERT_TRUE(WinDrawBitmap(hps_, hbm, nullptr, &at, 0, 0, DBM_NORMAL));
    EXPECT_EQ(drawn(), (Picture{
                           "........",
                           "........",
                           ".rrrr...",
                           ".g.gg...",
                           ".bbbw...",
                           "........",
                       }));
    EXPECT_TRUE(GpiDeleteBitmap(hbm));
    // The handle is dead after the first deletion, so deleting it again and drawing with it must
    // both fail.
    EXPECT_FALSE(GpiDeleteBitmap(hbm));
    EXPECT_FALSE(WinDrawBitmap(hps_, hbm, nullptr, &at, 0, 0, DBM_NORMAL));
    EXPECT_EQ(last_error(), PMERR_INVALID_PARAMETER);
}

TEST_F(BitmapTest, SourceRectanglesAndStretching) {
    const HBITMAP hbm = GpiLoadBitmap(hps_, NULLHANDLE, kPictureId, 0, 0);
    const RECTL bottom_right{2, 0, 4, 2}; // bitmap coordinates: y up from the bottom row
    const POINTL at{0, 0};
    // Columns 2 and 3 of the lower two rows are "22" above "34", which come out as "gg" above
    // "bw".
    ASSERT_TRUE(WinDrawBitmap(hps_, hbm, &bottom_right, &at, 0, 0, DBM_NORMAL));
    // DBM_STRETCH reads the point argument as a whole rectangle, hence the cast. The target is 4 x
    // 6, so the width stays and each row appears twice.
    const RECTL target{4, 0, 8, 6};
    ASSERT_TRUE(WinDrawBitmap(hps_, hbm, nullptr, reinterpret_cast<const POINTL*>(&target), 0, 0,
                              DBM_STRETCH));
    EXPECT_EQ(drawn(), (Picture{
                           "....rrrr",
                           "....rrrr",
                           "....g.gg",
                           "....g.gg",
                           "gg..bbbw",
                           "bw..bbbw",
                       }));
    GpiDeleteBitmap(hbm);
}

TEST_F(BitmapTest, LoadingScalesAndRefusesBadResources) {
    const HBITMAP doubled = GpiLoadBitmap(hps_, NULLHANDLE, kPictureId, 8, 6);
    ASSERT_NE(doubled, NULLHANDLE);
    const POINTL at{0, 0};
    ASSERT_TRUE(WinDrawBitmap(hps_, doubled, nullptr, &at, 0, 0, DBM_NORMAL));
    EXPECT_EQ(drawn()[0], "rrrrrrrr");
    EXPECT_EQ(drawn()[5], "bbbbbbww");
    EXPECT_EQ(gpi_.live_bitmaps(), 1u);
    GpiDeleteBitmap(doubled);

    EXPECT_EQ(GpiLoadBitmap(hps_, NULLHANDLE, 999, 0, 0), NULLHANDLE);
    EXPECT_EQ(last_error(), PMERR_RESOURCE_NOT_FOUND);
    EXPECT_EQ(GpiLoadBitmap(hps_, NULLHANDLE, kBrokenId, 0, 0), NULLHANDLE);
    EXPECT_EQ(last_error(), PMERR_INVALID_PARAMETER);
    EXPECT_EQ(GpiLoadBitmap(hps_, NULLHANDLE, kBadCharacterId, 0, 0), NULLHANDLE);
    EXPECT_EQ(last_error(), PMERR_INVALID_PARAMETER);
    // The three refused loads above must not leave a bitmap behind.
    EXPECT_EQ(gpi_.live_bitmaps(), 0u);
}

} // namespace
} // namespace pm::gpi::testing
