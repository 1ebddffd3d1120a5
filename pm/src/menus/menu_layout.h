// Where a menu's items lie: the pure layout of an action bar and of a pull-down.
#pragma once

#include "base/geometry.h"
#include "menus/menu_state.h"

#include <functional>
#include <string_view>
#include <vector>

namespace pm::menus {

// The width a text takes as drawn (its "~" markers not counted).
using MeasureText = std::function<int(std::string_view)>;

// Sizes in pixels, fixed parts of the look.
inline constexpr int kBorder = 2;       // a pull-down's raised edge
inline constexpr int kCheckColumn = 18; // left of the texts: room for a check mark
inline constexpr int kAccelGap = 20;    // at least this between a text and its accelerator
inline constexpr int kArrowColumn = 14; // right of the texts when some item opens a cascade
inline constexpr int kTextMargin = 8;   // right of the last column
inline constexpr int kSeparatorHeight = 8;
inline constexpr int kItemPadding = 6;    // added to the font's line height
inline constexpr int kBarItemPadding = 7; // left and right of each action-bar title

// A horizontal bar `height` pixels high: titles left to right from x = 0.
MenuLayout layout_action_bar(const std::vector<MenuItem>& items, int height,
                             const MeasureText& measure);
// A vertical menu: items top to bottom inside the border, as wide as the widest text plus
// the widest accelerator text.
MenuLayout layout_pull_down(const std::vector<MenuItem>& items, int line_height,
                            const MeasureText& measure);

// The index of the item whose rectangle holds p (window coordinates), or -1.
int item_at(const MenuLayout& layout, Point p);

} // namespace pm::menus
