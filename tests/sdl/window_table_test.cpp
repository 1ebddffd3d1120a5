// The SDL host's records of top-level windows: pictures kept from damage, order, roles.
#include "sdl/picture.h"
#include "sdl/top_level.h"

#include <gtest/gtest.h>

#include <vector>

namespace pm::sdl {
namespace {

// A surface of `width` x `height` inside a wider buffer, to prove the stride is honoured.
struct FakeSurface {
    FakeSurface(int width, int height, std::uint32_t fill)
        : width(width), height(height), stride(width + 3),
          pixels(std::size_t(stride) * height, fill) {}
    PixelsView view() const { return {pixels.data(), width, height, stride}; }
    void set(int x, int y, std::uint32_t rgb) { pixels[std::size_t(y) * stride + x] = rgb; }

    int width;
    int height;
    int stride;
    std::vector<std::uint32_t> pixels;
};

TEST(Picture, FirstPresentCopiesAllThenOnlyDamage) {
    FakeSurface surface(8, 6, 0x111111);
    Picture picture;
    const Rect tiny{0, 0, 1, 1};
    // The first view has a new size: all of it counts, whatever the damage says.
    const std::vector<Rect> first = picture.update(surface.view(), std::span(&tiny, 1));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], (Rect{0, 0, 8, 6}));
    EXPECT_EQ(picture.pixel(7, 5), 0x111111u);
    ASSERT_NE(picture.surface(), nullptr);

    surface.set(2, 3, 0xFF0000);
    surface.set(6, 1, 0x00FF00); // changed but not reported as damaged
    const Rect damaged[] = {{2, 3, 3, 4}, {20, 20, 30, 30}};
    const std::vector<Rect> second = picture.update(surface.view(), damaged);
    ASSERT_EQ(second.size(), 1u) << "damage outside the picture is dropped";
    EXPECT_EQ(second[0], (Rect{2, 3, 3, 4}));
    EXPECT_EQ(picture.pixel(2, 3), 0xFF0000u);
    EXPECT_EQ(picture.pixel(6, 1), 0x111111u);
}

TEST(Picture, ANewSizeReplacesThePictureAndAnEmptyViewChangesNothing) {
    Picture picture;
    FakeSurface small(4, 4, 0x222222);
    picture.update(small.view(), {});
    FakeSurface large(10, 2, 0x333333);
    const std::vector<Rect> changed = picture.update(large.view(), {});
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], (Rect{0, 0, 10, 2}));
    EXPECT_EQ(picture.width(), 10);
    EXPECT_EQ(picture.pixel(9, 1), 0x333333u);

    const Rect all{0, 0, 10, 2};
    EXPECT_TRUE(picture.update(PixelsView{}, std::span(&all, 1)).empty());
    EXPECT_EQ(picture.width(), 10);
}

std::vector<TopLevelId> ids(const std::vector<const TopLevel*>& windows) {
    std::vector<TopLevelId> result;
    for (const TopLevel* window : windows) {
        result.push_back(window->id);
    }
    return result;
}

TEST(WindowTable, OrderActivationAndRemoval) {
    WindowTable table;
    table.add(10, {0, 0, 10, 10});
    table.add(20, {0, 0, 10, 10});
    table.add(30, {0, 0, 10, 10});
    const TopLevelId order[] = {30, 99, 10};
    table.set_order(order, 30);
    // Unknown ids are skipped; windows pm has not placed yet come last.
    EXPECT_EQ(ids(table.top_first()), (std::vector<TopLevelId>{30, 10, 20}));
    EXPECT_EQ(table.active(), 30u);

    const std::unique_ptr<TopLevel> removed = table.remove(30);
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->id, 30u);
    EXPECT_EQ(table.find(30), nullptr);
    EXPECT_EQ(table.active(), 0u);
    EXPECT_EQ(ids(table.top_first()), (std::vector<TopLevelId>{10, 20}));
    EXPECT_EQ(table.remove(30), nullptr);
}

} // namespace
} // namespace pm::sdl
