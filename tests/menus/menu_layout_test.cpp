// The pure geometry of menus: where items lie, and where menus open on the screen.
#include "menus/menu_layout.h"
#include "menus/menu_placement.h"
#include "pm/pmmenu.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pm::menus {
namespace {

// Every character 6 pixels wide, the "~" markers not counted.
int measure(std::string_view text) {
    // "~Clip" has four counted characters and measures 24; "~Select all" has ten and measures 60.
    return 6 * int(std::count_if(text.begin(), text.end(), [](char c) { return c != '~'; }));
}

// Fields not set here keep the defaults of MenuItem. Separators and cascades are made by passing
// another style.
MenuItem text_item(USHORT id, std::string text, USHORT style = MIS_TEXT) {
    MenuItem item;
    item.id = id;
    item.text = std::move(text);
    item.style = style;
    return item;
}

TEST(MenuLayout, ActionBarTitlesSitSideBySide) {
    const std::vector<MenuItem> items = {text_item(1, "~Clip"), text_item(2, "~Edit")};
    const MenuLayout l = layout_action_bar(items, 20, measure);
    ASSERT_EQ(l.items.size(), 2u);
    // The title's 24 pixels get the padding on both sides, and the height is the bar height passed
    // in.
    EXPECT_EQ(l.items[0], (Rect{0, 0, 24 + 2 * kBarItemPadding, 20}));
    EXPECT_EQ(l.items[1].x0, l.items[0].x1);
    EXPECT_EQ(l.size.width, l.items[1].x1);
    // An item owns its left edge but not its right one: the shared x belongs to the second title,
    // and x equal to the full width is outside, giving -1.
    EXPECT_EQ(item_at(l, {l.items[1].x0, 5}), 1);
    EXPECT_EQ(item_at(l, {l.size.width, 5}), -1);
}

TEST(MenuLayout, PullDownHasAnAcceleratorColumnAndThinSeparators) {
    const std::vector<MenuItem> items = {
        text_item(1, "~Undo\bAlt+Backspace"),
        text_item(0xFFFF, "", MIS_SEPARATOR),
        text_item(2, "~Select all"),
        text_item(3, "~Mode", MIS_TEXT | MIS_SUBMENU),
    };
    const int line = 14;
    const MenuLayout l = layout_pull_down(items, line, measure);
    // The widest text ("Select all", 60) and the widest accelerator ("Alt+Backspace", 78).
    EXPECT_EQ(l.text_left, kBorder + kCheckColumn);
    EXPECT_EQ(l.accel_right, l.text_left + 60 + kAccelGap + 78);
    // The arrow column is there because "~Mode" has a submenu; a single such item widens the whole
    // menu.
    EXPECT_EQ(l.size.width, l.accel_right + kArrowColumn + kTextMargin + kBorder);
    // Three of the four items are text lines; the separator adds only its own height, without the
    // line height or item padding.
    EXPECT_EQ(l.size.height, 2 * kBorder + 3 * (line + kItemPadding) + kSeparatorHeight);
    // Top to bottom, touching, inside the border.
    EXPECT_EQ(l.items[0].y1, l.size.height - kBorder);
    // Y grows upward, so the top of each item equals the bottom of the one before it.
    for (std::size_t i = 1; i < items.size(); ++i)
        EXPECT_EQ(l.items[i].y1, l.items[i - 1].y0);
    EXPECT_EQ(l.items[1].height(), kSeparatorHeight);
    EXPECT_EQ(l.items.back().y0, kBorder);
}

TEST(MenuLayout, NoAcceleratorsNoCascadesNoExtraColumns) {
    // With no accelerator and no submenu, the gap and the arrow column both vanish: accel_right is
    // just the end of the 24 pixel text.
    const MenuLayout l = layout_pull_down({text_item(1, "~Font")}, 14, measure);
    EXPECT_EQ(l.accel_right, l.text_left + 24);
    EXPECT_EQ(l.size.width, l.accel_right + kTextMargin + kBorder);
}

const Size kScreen{1024, 768};

struct PopupCase {
    const char* name;
    Point at;
    ULONG fs;
    Point placed; // the lower left corner it gets
};

// A 100 x 80 pop-up near each edge of the screen, with and without the constraints.
const PopupCase kPopups[] = {
    {"inside", {300, 300}, PU_HCONSTRAIN | PU_VCONSTRAIN, {300, 300}},
    {"right edge", {1000, 300}, PU_HCONSTRAIN | PU_VCONSTRAIN, {924, 300}},
    {"left edge", {-30, 300}, PU_HCONSTRAIN | PU_VCONSTRAIN, {0, 300}},
    {"top edge", {300, 740}, PU_HCONSTRAIN | PU_VCONSTRAIN, {300, 688}},
    {"bottom edge", {300, -20}, PU_HCONSTRAIN | PU_VCONSTRAIN, {300, 0}},
    {"top right corner", {1020, 760}, PU_HCONSTRAIN | PU_VCONSTRAIN, {924, 688}},
    {"across only", {1000, 740}, PU_HCONSTRAIN, {924, 740}},
    {"up and down only", {1000, 740}, PU_VCONSTRAIN, {1000, 688}},
    {"no constraint", {1000, -20}, 0, {1000, -20}},
};

// Each flag guards one axis. At x 1000 the right edge would be 1100, so x becomes 1024 - 100 =
// 924; at y 740 the top would be 820, so y becomes 768 - 80 = 688. Negative positions become 0,
// and an axis without its flag keeps the value asked for.
TEST(MenuPlacement, PopupsStayOnTheScreenWhenConstrained) {
    for (const PopupCase& c : kPopups) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(place_popup(c.at, {100, 80}, kScreen, c.fs),
                  Rect::from_size(c.placed.x, c.placed.y, 100, 80));
    }
}

TEST(MenuPlacement, PullDownsOpenBelowTheirTitleOrAboveAtTheBottom) {
    // There is room below: the menu's top touches the title's bottom at 600, so its own bottom is
    // 600 - 200 = 400.
    const Rect title{50, 600, 90, 620};
    EXPECT_EQ(place_pull_down(title, {120, 200}, kScreen), Rect::from_size(50, 400, 120, 200));
    // Opening below would put the bottom at 100 - 200 = -100, so the menu stands on the title's
    // top at 120 instead.
    const Rect low{50, 100, 90, 120};
    EXPECT_EQ(place_pull_down(low, {120, 200}, kScreen), Rect::from_size(50, 120, 120, 200));
    // From 980 the menu would reach 1100, so it slides left to 1024 - 120 = 904 and still opens
    // below.
    const Rect right{980, 600, 1020, 620};
    EXPECT_EQ(place_pull_down(right, {120, 200}, kScreen), Rect::from_size(904, 400, 120, 200));
}

TEST(MenuPlacement, CascadesOpenRightOrLeftWhereTheScreenEnds) {
    // The cascade starts at the parent's right edge, 250, with its top level with the item's top:
    // 420 - 60 = 360.
    const Rect from{100, 300, 250, 500};
    const Rect item{102, 400, 248, 420};
    EXPECT_EQ(place_cascade(from, item, {150, 60}, kScreen), Rect::from_size(250, 360, 150, 60));
    // To the right it would end at 950 + 150 = 1100, past the screen, so it ends at the parent's
    // left edge: 800 - 150 = 650.
    const Rect far_right{800, 300, 950, 500};
    const Rect item_far{802, 400, 948, 420};
    EXPECT_EQ(place_cascade(far_right, item_far, {150, 60}, kScreen),
              Rect::from_size(650, 360, 150, 60));
    // An item near the bottom: the cascade moves up to stay on the screen.
    const Rect item_low{102, 10, 248, 30};
    // Level with the item's top it would start at 30 - 60 = -30, so it is raised to 0.
    EXPECT_EQ(place_cascade(from, item_low, {150, 60}, kScreen), Rect::from_size(250, 0, 150, 60));
}

} // namespace
} // namespace pm::menus
