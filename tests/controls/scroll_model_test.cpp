// The scroll bar's model without a window: where the slider lies, which part a pixel is, and
// the position a slider place stands for.
#include "controls/scrollbar/scroll_model.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace pm::controls {
namespace {

// One bar with the slider place expected for it. The thumb is visible/total of the shaft, and
// slider_end is the first pixel after the slider, so end minus begin is its length.
struct LayoutCase {
    const char* name;
    int first, last, position;
    int visible, total; // thumb size; total 0 = the default square slider
    int length, thickness;
    int slider_begin, slider_end; // equal: no slider
};

// With length 200 and arrows of 16 the shaft is 16..184, or 168 pixels. A quarter thumb is 42 long
// and leaves 126 of travel, so position 50 of 0..100 starts at 16 + 63 = 79. When the whole shaft
// is visible there is no travel, and position 5 still starts at 16. At length 36 the shaft is 4
// pixels, too few for the square slider of 16.
const LayoutCase kLayouts[] = {
    {"at the start", 0, 100, 0, 1, 4, 200, 16, 16, 58},
    {"in the middle", 0, 100, 50, 1, 4, 200, 16, 79, 121},
    {"at the end", 0, 100, 100, 1, 4, 200, 16, 142, 184},
    {"default square slider", 0, 10, 5, 0, 0, 200, 16, 92, 108},
    {"range not starting at 0", 10, 20, 15, 0, 0, 200, 16, 92, 108},
    {"thumb never shorter than the minimum", 0, 1000, 0, 1, 1000, 200, 16, 16,
     16 + kMinSliderLength},
    {"whole shaft visible", 0, 5, 5, 10, 10, 100, 16, 16, 84},
    {"empty range: no slider", 0, 0, 0, 1, 4, 200, 16, 16, 16},
    {"no room for a slider", 0, 100, 50, 0, 0, 36, 16, 16, 16},
};

TEST(ScrollModel, SliderPlacement) {
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.name);
        ScrollModel m;
        // The range goes in before the position, which is clamped to the range in force.
        m.set_range(c.first, c.last);
        m.set_position(c.position);
        m.set_thumb_size(c.visible, c.total);
        const ScrollLayout l = m.layout(c.length, c.thickness);
        EXPECT_EQ(l.slider_begin, c.slider_begin);
        EXPECT_EQ(l.slider_end, c.slider_end);
        EXPECT_EQ(l.shaft_begin, c.thickness);
        EXPECT_EQ(l.shaft_end, c.length - c.thickness);
    }
}

TEST(ScrollModel, ArrowsShareABarTooShortForTwoSquares) {
    ScrollModel m;
    m.set_range(0, 10);
    // Two arrows of 16 need 32 pixels. With only 20 each gets half, and the shaft between them is
    // empty.
    const ScrollLayout l = m.layout(20, 16);
    EXPECT_EQ(l.arrow, 10);
    EXPECT_EQ(l.shaft_begin, l.shaft_end);
    EXPECT_FALSE(l.has_slider());
}

TEST(ScrollModel, PositionClampedToTheRange) {
    ScrollModel m;
    m.set_range(10, 20);
    m.set_position(5);
    EXPECT_EQ(m.position(), 10);
    m.set_position(25);
    EXPECT_EQ(m.position(), 20);
    m.set_range(0, 15); // a narrower range pulls the position in
    EXPECT_EQ(m.position(), 15);
    // The position, 15 until now, is pulled up to 30, the only value left.
    m.set_range(30, 5); // last before first: an empty range at first
    EXPECT_EQ(m.position(), 30);
    EXPECT_EQ(m.last(), 30);
    EXPECT_FALSE(m.enabled());
}

TEST(ScrollModel, EverySliderPlaceRoundTrips) {
    ScrollModel m;
    m.set_range(0, 1000);
    m.set_thumb_size(10, 100);
    const ScrollLayout start = m.layout(300, 16);
    // The three-argument layout places the slider for a given position and leaves the model's own
    // position alone. The shaft is 268 pixels and the slider about a tenth of it, so roughly four
    // positions share a pixel and the way back can be off by two.
    for (int position = 0; position <= 1000; ++position) {
        const ScrollLayout l = m.layout(300, 16, position);
        const int back = m.position_at(start, l.slider_begin);
        // 251 pixels of travel for 1000 positions: a place stands for the nearest position.
        EXPECT_LE(std::abs(back - position), 2) << position;
        // The position read back must give the same pixel, or a slider let go after a drag would
        // jump.
        EXPECT_EQ(m.layout(300, 16, back).slider_begin, l.slider_begin) << position;
    }
    EXPECT_EQ(m.position_at(start, -50), 0) << "clamped before the shaft";
    EXPECT_EQ(m.position_at(start, 5000), 1000) << "and after it";
}

TEST(ScrollModel, PartsAlongTheBar) {
    ScrollModel m;
    m.set_range(0, 100);
    m.set_position(50);
    m.set_thumb_size(1, 4);
    const ScrollLayout l = m.layout(200, 16); // slider 79..121
    // The pairs straddle each boundary: a part owns its first pixel but not its end, so 120 is
    // still slider and 121 already pages forward.
    const std::pair<int, ScrollPart> cases[] = {
        {-1, ScrollPart::None},          {0, ScrollPart::ArrowBack},
        {15, ScrollPart::ArrowBack},     {16, ScrollPart::PageBack},
        {78, ScrollPart::PageBack},      {79, ScrollPart::Slider},
        {120, ScrollPart::Slider},       {121, ScrollPart::PageForward},
        {183, ScrollPart::PageForward},  {184, ScrollPart::ArrowForward},
        {199, ScrollPart::ArrowForward}, {200, ScrollPart::None},
    };
    for (const auto& [along, part] : cases)
        EXPECT_EQ(part_at(l, along), part) << along;
}

} // namespace
} // namespace pm::controls
