// Where a menu's items lie: the pure layout of an action bar and of a pull-down.
#include "menus/menu_layout.h"

#include "pm/pmmenu.h"

#include <algorithm>

namespace pm::menus {

// Computes item rectangles from texts, styles and a measuring function, without touching a window.
// The bar adds up title widths from the left, while a pull-down first measures its items and then
// places them; item_at searches the result.
MenuLayout layout_action_bar(const std::vector<MenuItem>& items, int height,
                             const MeasureText& measure) {
    MenuLayout layout;
    int x = 0;
    for (const MenuItem& item : items) {
        const int width = measure(item_label(item)) + 2 * kBarItemPadding;
        layout.items.push_back({x, 0, x + width, height});
        x += width;
    }
    layout.size = {x, height};
    return layout;
}

MenuLayout layout_pull_down(const std::vector<MenuItem>& items, int line_height,
                            const MeasureText& measure) {
    MenuLayout layout;
    int text_width = 0;
    int accel_width = 0;
    bool cascades = false;
    int height = 2 * kBorder;
    for (const MenuItem& item : items) {
        text_width = std::max(text_width, measure(item_label(item)));
        accel_width = std::max(accel_width, measure(item_accelerator(item)));
        cascades = cascades || (item.style & MIS_SUBMENU);
        height += item.style & MIS_SEPARATOR ? kSeparatorHeight : line_height + kItemPadding;
    }
    layout.text_left = kBorder + kCheckColumn;
    // The gap counts only if some item has an accelerator: texts of 60 and 40 give 60 + 20 + 40 =
    // 120, so accel_right is 20 + 120 = 140.
    const int columns = text_width + (accel_width ? kAccelGap + accel_width : 0);
    layout.accel_right = layout.text_left + columns;
    const int width = layout.accel_right + (cascades ? kArrowColumn : 0) + kTextMargin + kBorder;
    layout.size = {width, height};
    // y grows upwards, so the first item gets the highest rectangle.
    int top = height - kBorder;
    for (const MenuItem& item : items) {
        // Must match the height summed above: with 20-pixel items around a separator the height is
        // 52, and the tops 50, 30 and 22 end at the border, 2.
        const int h = item.style & MIS_SEPARATOR ? kSeparatorHeight : line_height + kItemPadding;
        layout.items.push_back({kBorder, top - h, width - kBorder, top});
        top -= h;
    }
    return layout;
}

int item_at(const MenuLayout& layout, Point p) {
    for (std::size_t i = 0; i < layout.items.size(); ++i)
        if (layout.items[i].contains(p))
            return int(i);
    return -1;
}

} // namespace pm::menus
