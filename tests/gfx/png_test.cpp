// PNG files: a round trip of every channel value, errors, and a test pattern to look at.
#include "gfx/painter.h"
#include "gfx/png_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <string>
#include <vector>

namespace pm::gfx {
namespace {

std::string temp_path(const std::string& name) {
    return ::testing::TempDir() + name;
}

TEST(Png, RoundTripKeepsEveryChannelValue) {
    // 256 columns so that each channel passes through every value.
    Bitmap bitmap({256, 3});
    for (int x = 0; x < 256; ++x) {
        bitmap.set_pixel(x, 0, rgb(x, 255 - x, x / 2));
        bitmap.set_pixel(x, 1, rgb(x ^ 0x5A, x, 255 - x));
        bitmap.set_pixel(x, 2, rgb(0, 0, x));
    }
    const std::string path = temp_path("gfx_round_trip.png");
    ASSERT_EQ(write_png(bitmap, path), PngStatus::Ok);
    const PngImage read = read_png(path);
    ASSERT_EQ(read.status, PngStatus::Ok);
    EXPECT_EQ(read.bitmap, bitmap);
}

// An icon's background colour becomes see-through; every other pixel stays opaque and whole.
TEST(Png, TheTransparentColourGetsAlphaZero) {
    constexpr Rgb kKey = 0x010203;
    Bitmap bitmap({3, 1});
    bitmap.set_pixel(0, 0, kKey);
    bitmap.set_pixel(1, 0, 0x8B4513);
    bitmap.set_pixel(2, 0, 0x010204);
    const std::string path = temp_path("gfx_transparent.png");
    ASSERT_EQ(write_png(bitmap, path, kKey), PngStatus::Ok);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0);
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr), 0);
    EXPECT_EQ(rgba, (std::vector<png_byte>{1, 2, 3, 0, 0x8B, 0x45, 0x13, 0xFF, 1, 2, 4, 0xFF}));
    const PngImage read = read_png(path);
    EXPECT_EQ(read.bitmap.pixel(0, 0), 0u) << "a see-through pixel reads as composed over black";
    EXPECT_EQ(read.bitmap.pixel(1, 0), 0x8B4513u);
    EXPECT_EQ(read.bitmap.pixel(2, 0), 0x010204u);
}

TEST(Png, ErrorsAreReported) {
    EXPECT_EQ(read_png(temp_path("no_such_file.png")).status, PngStatus::CannotOpen);
    EXPECT_EQ(write_png(Bitmap({2, 2}), "/nonexistent-dir/x.png"), PngStatus::CannotOpen);
    const std::string text = temp_path("not_a_png.png");
    std::ofstream(text) << "this is not an image";
    const PngImage read = read_png(text);
    EXPECT_EQ(read.status, PngStatus::NotPng);
    EXPECT_TRUE(read.bitmap.empty());
}

// Draws every primitive once so that a person can look at the result (gfx_test_pattern.png in
// the test's working folder); the round trip proves the file holds exactly these pixels.
TEST(Png, TestPatternToLookAt) {
    Bitmap bitmap({160, 120}, 0xCCCCCC);
    Painter painter(bitmap);
    painter.fill_rect({0, 0, 160, 18}, 0x000080);
    painter.draw_box({8, 26, 72, 70}, {0, 0}, BoxPart::Fill, 0xFFFFFF);
    painter.draw_box({8, 26, 72, 70}, {0, 0}, BoxPart::Outline, 0x000000);
    painter.draw_box({84, 26, 152, 70}, {16, 16}, BoxPart::Fill, 0x008080);
    painter.draw_box({84, 26, 152, 70}, {16, 16}, BoxPart::Outline, 0x800000);
    for (int i = 0; i < 12; ++i)
        painter.draw_line({40, 48}, {40 + (i % 4 - 2) * 14 + 7, 48 + (i / 4 - 1) * 20}, 0xFF0000);
    const Point zigzag[] = {{8, 110}, {28, 80}, {48, 110}, {68, 80}, {88, 110}};
    painter.draw_polyline(zigzag, 0x0000FF);
    painter.invert_rect({100, 80, 150, 110});
    std::uint8_t ramp[40 * 10];
    for (int i = 0; i < 400; ++i)
        ramp[i] = static_cast<std::uint8_t>((i % 40) * 255 / 39);
    painter.blend_mask(100, 4, ramp, 40, 10, 40, 0xFFFF00);

    const std::string path = "gfx_test_pattern.png";
    ASSERT_EQ(write_png(bitmap, path), PngStatus::Ok);
    EXPECT_EQ(read_png(path).bitmap, bitmap);
}

} // namespace
} // namespace pm::gfx
