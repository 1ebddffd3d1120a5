// The window-position record: what is written reads back, and nothing else reads at all.
#include "profile/window_placement.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

// Encodes window placements as one line of text and decodes them again, then checks that decoding
// gives nothing for other texts. Positions may be negative, as with a window partly off the
// desktop, but a width or height must be above zero. The accepted numbers reach the ends of the
// signed 16-bit range.
TEST(WindowPlacement, RecordsRoundTrip) {
    const WindowPlacement placements[] = {
        {WindowState::Normal, 10, 10, 640, 480},
        {WindowState::Maximized, 0, 0, 1024, 768},
        {WindowState::Minimized, -20, -5, 300, 200},
        {WindowState::Normal, -32768, 32767, 1, 32767},
    };
    for (const WindowPlacement& p : placements) {
        const std::string record = encode_placement(p);
        SCOPED_TRACE(record);
        EXPECT_EQ(decode_placement(record), p);
    }
    // The exact text is fixed here because a round trip would still pass if both directions
    // changed together, and records already stored would then stop reading.
    EXPECT_EQ(encode_placement({WindowState::Maximized, 10, 20, 640, 480}),
              "pm-windowpos 1 maximized 10 20 640 480");
}

TEST(WindowPlacement, AnythingElseIsNoRecord) {
    // Many of these are one step away from a record: a field too few or too many, a plus sign, a
    // letter after a digit, or 40000, which is above 32767.
    const char* records[] = {
        "",
        "8.Helv",
        "pm-windowpos 2 normal 10 10 640 480",
        "pm-windowpos 1 hidden 10 10 640 480",
        "pm-windowpos 1 normal 10 10 640",
        "pm-windowpos 1 normal 10 10 640 480 7",
        "pm-windowpos 1 normal 10 10 0 480",
        "pm-windowpos 1 normal 10 10 640 -480",
        "pm-windowpos 1 normal 10 10 640 40000",
        "pm-windowpos 1 normal 10 -40000 640 480",
        "pm-windowpos 1 normal 10 1x 640 480",
        "pm-windowpos 1 normal 10 +10 640 480",
        "windowpos 1 normal 10 10 640 480",
    };
    for (const char* r : records) {
        SCOPED_TRACE(r);
        EXPECT_EQ(decode_placement(r), std::nullopt);
    }
}

} // namespace
} // namespace pm
