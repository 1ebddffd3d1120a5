// Bitmap copies, palette images of 1, 4 and 8 bits, and coverage-mask blends.
#include "gfx/painter.h"
#include "pixel_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace pm::gfx {
namespace {

using testing::Legend;
using testing::Picture;
using testing::picture;

constexpr Rgb kRed = 0xFF0000;
constexpr Rgb kBlue = 0x0000FF;
constexpr Rgb kWhite = 0xFFFFFF;
const Legend kLegend{{0, '.'}, {kRed, 'r'}, {kBlue, 'b'}, {kWhite, 'w'}};
// Pixel values 0, 1, 2 and 3 show up in the pictures as '.', 'r', 'b' and 'w'.
const std::array<Rgb, 4> kPalette{0, kRed, kBlue, kWhite};

TEST(Blit, CopiesTheSourceRectangleClipped) {
    Bitmap source({3, 2});
    source.set_pixel(0, 0, kRed);
    source.set_pixel(2, 1, kBlue);
    source.set_pixel(1, 1, kWhite);
    Bitmap target({4, 3});
    // The source lands one pixel right and down. Its blue pixel (2, 1) would fall on (3, 2), but
    // the clip ends before column 3, so it's missing from the picture.
    Painter(target, Region(Rect{0, 0, 3, 3})).blit(source, {0, 0, 3, 2}, {1, 1});
    EXPECT_EQ(picture(target, kLegend), (Picture{"....", ".r..", "..w."}));
    // A source rectangle reaching outside the source copies only what exists.
    Bitmap shifted({4, 3});
    // The part of the rectangle that isn't in the source still takes up room: source pixel (0, 0)
    // lies one in from the rectangle's corner and so lands on (1, 1), not on (0, 0).
    Painter(shifted).blit(source, {-1, -1, 3, 2}, {0, 0});
    EXPECT_EQ(picture(shifted, kLegend), (Picture{"....", ".r..", "..wb"}));
}

// The pitch is the number of bytes from one row to the next, padding included.
struct IndexedCase {
    const char* name;
    int bits_per_pixel;
    int pitch;
    RowOrder order;
    std::vector<std::uint8_t> bits;
};

TEST(BlitIndexed, DecodesEveryDepthAndRowOrder) {
    // The same 4 x 2 picture "rbw." over ".rrb" in each storage.
    const IndexedCase cases[] = {
        {"8-bit", 8, 4, RowOrder::TopDown, {1, 2, 3, 0, 0, 1, 1, 2}},
        {"8-bit padded", 8, 6, RowOrder::TopDown, {1, 2, 3, 0, 9, 9, 0, 1, 1, 2}},
        {"4-bit", 4, 2, RowOrder::TopDown, {0x12, 0x30, 0x01, 0x12}},
        {"4-bit bottom-up", 4, 4, RowOrder::BottomUp, {0x01, 0x12, 0, 0, 0x12, 0x30}},
    };
    // In 4-bit data the high half of a byte is the left pixel: 0x12, 0x30 gives 1, 2, 3, 0.
    // Bottom-up storage begins with the lowest row. In both padded cases the data stops after the
    // last row's pixels, so an image is valid without padding at its end.
    for (const auto& c : cases) {
        const IndexedImage image{4, 2, c.bits_per_pixel, c.pitch, c.order, c.bits, kPalette};
        ASSERT_TRUE(image.valid()) << c.name;
        Bitmap target({5, 3});
        Painter(target).blit_indexed(image, Rect::from_size(1, 1, 4, 2));
        EXPECT_EQ(picture(target, kLegend), (Picture{".....", ".rbw.", "..rrb"})) << c.name;
    }
}

TEST(BlitIndexed, OneBitImagesUseTheHighBitFirst) {
    // Ten pixels need two bytes a row; the low six bits of the second byte are unused.
    const std::uint8_t bits[] = {0b10100000, 0b10000000, 0b11111111, 0b01000000};
    const IndexedImage image{10, 2, 1, 2, RowOrder::TopDown, bits, kPalette};
    Bitmap target({10, 2});
    Painter(target).blit_indexed(image, Rect::from_size(0, 0, 10, 2));
    EXPECT_EQ(picture(target, kLegend), (Picture{"r.r.....r.", "rrrrrrrr.r"}));
}

TEST(BlitIndexed, BadImagesDrawNothingAndStrayIndicesAreBlack) {
    const std::uint8_t bits[] = {3, 7, 1};
    Bitmap target({3, 1}, kBlue);
    Painter painter(target);
    // Two rows of 3 bytes need 6, and bits holds 3.
    painter.blit_indexed({3, 2, 8, 3, RowOrder::TopDown, bits, kPalette},
                         {0, 0, 3, 1}); // too short
    painter.blit_indexed({3, 1, 2, 3, RowOrder::TopDown, bits, kPalette}, {0, 0, 3, 1}); // 2 bits
    painter.blit_indexed({3, 1, 8, 2, RowOrder::TopDown, bits, kPalette}, {0, 0, 3, 1}); // pitch
    EXPECT_EQ(picture(target, kLegend), (Picture{"bbb"}));
    // Index 7 is beyond the four palette entries and gives black instead of reading past the
    // palette.
    painter.blit_indexed({3, 1, 8, 3, RowOrder::TopDown, bits, kPalette}, {0, 0, 3, 1});
    EXPECT_EQ(picture(target, kLegend), (Picture{"w.r"}));
}

TEST(BlitIndexed, ScalesToTheTargetAndSkipsTheTransparentIndex) {
    const std::uint8_t bits[] = {1, 3, 2, 0};
    IndexedImage image{2, 2, 8, 2, RowOrder::TopDown, bits, kPalette};
    image.transparent_index = 0;
    Bitmap target({5, 4}, 0x00FF00);
    // Each source pixel becomes a 2 x 2 block. Index 0 is skipped, so the lower right block keeps
    // the green background rather than turning black.
    Painter(target).blit_indexed(image, {0, 0, 4, 4});
    Legend legend = kLegend;
    legend[0x00FF00] = 'g';
    EXPECT_EQ(picture(target, legend), (Picture{"rrwwg", "rrwwg", "bbggg", "bbggg"}));
    Bitmap shrunk({1, 1});
    // Shrunk to one pixel, the image is sampled at its top left, not averaged.
    Painter(shrunk).blit_indexed(image, {0, 0, 1, 1});
    EXPECT_EQ(shrunk.pixel(0, 0), kRed);
}

TEST(BlendMask, BlendsByCoverageWithinTheClip) {
    Bitmap target({4, 2}, 0x0000FF);
    // A 3 x 2 mask with a pitch of 4; the padding byte must be ignored.
    const std::uint8_t coverage[] = {0, 128, 255, 99, 255, 64, 0, 99};
    // The mask covers columns 1 to 3, but the clip ends before column 3, so the last coverage
    // value of each row has no effect.
    Painter(target, Region(Rect{0, 0, 3, 2})).blend_mask(1, 0, coverage, 3, 2, 4, 0xFF0000);
    EXPECT_EQ(target.pixel(0, 0), 0x0000FFu) << "left of the mask";
    EXPECT_EQ(target.pixel(1, 0), 0x0000FFu) << "coverage 0";
    EXPECT_EQ(target.pixel(2, 0), 0x80007Fu) << "coverage 128: half of each, rounded";
    EXPECT_EQ(target.pixel(3, 0), 0x0000FFu) << "outside the clip";
    EXPECT_EQ(target.pixel(1, 1), 0xFF0000u) << "coverage 255";
    // Red is 255 * 64 / 255 = 64, or 0x40, and blue keeps the other 191, or 0xBF.
    EXPECT_EQ(target.pixel(2, 1), 0x4000BFu) << "coverage 64";
}

TEST(BlendMask, EveryCoverageOfEveryChannelPairRoundsToNearest) {
    // Row `pixel` of a 256 x 256 bitmap starts as that grey; column x is blended at coverage x
    // with a grey `ink`. Each channel must come out as the nearest integer to the exact blend.
    std::vector<std::uint8_t> coverage(256 * 256);
    for (std::size_t i = 0; i < coverage.size(); ++i)
        coverage[i] = std::uint8_t(i % 256);
    // Steps of 3 keep the run short and still include both ends, 0 and 255.
    for (unsigned ink = 0; ink < 256; ink += 3) {
        Bitmap target({256, 256});
        // Each channel runs through all 256 values over the rows, each in a different order, so
        // mixed-up channels are noticed.
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                target.set_pixel(x, y, rgb(y, 255 - y, y ^ 0x5A));
        const Rgb colour = rgb(ink, 255 - ink, ink ^ 0xA5);
        Painter(target).blend_mask(0, 0, coverage.data(), 256, 256, 256, colour);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const auto nearest = [&](unsigned a, unsigned b) {
                    // The divisor 255 is odd, so an exact half can't occur and the nearest integer
                    // is never in doubt.
                    return unsigned(std::lround((a * x + b * (255.0 - x)) / 255.0));
                };
                const Rgb before = rgb(y, 255 - y, y ^ 0x5A);
                const Rgb expected = rgb(nearest(red_of(colour), red_of(before)),
                                         nearest(green_of(colour), green_of(before)),
                                         nearest(blue_of(colour), blue_of(before)));
                ASSERT_EQ(target.pixel(x, y), expected)
                    << "ink " << ink << ", pixel row " << y << ", coverage " << x;
            }
    }
}

TEST(BlendMask, PartlyOutsideTheBitmap) {
    Bitmap target({2, 2});
    const std::uint8_t coverage[] = {255, 255, 255, 255, 255, 255, 255, 255, 255};
    Painter painter(target);
    // Starting at column -2 and row 1, only the third mask column reaches the bitmap, at (0, 1).
    painter.blend_mask(-2, 1, coverage, 3, 3, 3, kWhite);
    EXPECT_EQ(picture(target, kLegend), (Picture{"..", "w."}));
    // A null mask draws nothing and isn't read.
    painter.blend_mask(0, 0, nullptr, 3, 3, 3, kWhite);
    painter.blend_mask(0, 0, coverage, 3, 3, 2, kWhite); // pitch shorter than a row
    EXPECT_EQ(picture(target, kLegend), (Picture{"..", "w."}));
}

} // namespace
} // namespace pm::gfx
