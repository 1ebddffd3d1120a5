// A menu window's geometry in its own font, and its drawing: titles, texts with their
// mnemonics and accelerator texts, check marks, separators, cascade arrows, the selection.
#include "menus/menu_paint.h"

#include "look/look.h"
#include "pm/pmfont.h"
#include "pm/pmgpi.h"
#include "pm/pmmenu.h"
#include "windraw/spaces.h"

namespace pm::menus {

namespace {

constexpr LONG kSelectedBack = look::kActiveTitle;
constexpr LONG kSelectedText = look::kActiveTitleText;
constexpr LONG kText = look::kDark;
constexpr LONG kDisabledText = look::kDisabledGlyph;
// A disabled item can still be the selected one, so it has a second grey for use on the
// selection's background.
constexpr LONG kDisabledSelectedText = 0xA0A0A0;

// DT_QUERYEXTENT makes WinDrawText work out the rectangle without drawing, and DT_MNEMONIC keeps
// the "~" out of the width, as draw_text does when it paints.
int text_width(HPS hps, std::string_view text) {
    if (text.empty())
        return 0;
    RECTL r{0, 0, 0x7FFF, 0x7FFF};
    WinDrawText(hps, LONG(text.size()), text.data(), &r, 0, 0, DT_QUERYEXTENT | DT_MNEMONIC);
    return int(r.xRight - r.xLeft);
}

int line_height(HPS hps) {
    FONTMETRICS fm{};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    return int(fm.lMaxBaselineExt);
}

// Measuring and painting both come through here, so an invalidated rectangle matches what was
// drawn. A bar takes its height from its window, which must already be sized; a pull-down needs
// only the font.
MenuLayout layout_in(HWND menu, HPS hps, const MenuState& s) {
    const MeasureText measure = [hps](std::string_view t) { return text_width(hps, t); };
    if (is_action_bar(menu)) {
        RECTL r{};
        WinQueryWindowRect(menu, &r);
        return layout_action_bar(s.items, int(r.yTop), measure);
    }
    return layout_pull_down(s.items, line_height(hps), measure);
}

RECTL to_rectl(const Rect& r) {
    return {r.x0, r.y0, r.x1, r.y1};
}

// Two strokes, drawn twice one pixel apart for thickness. With y up, an item at x0 = 0 from y 0 to
// 20 gives (5,10) down to (8,7), then up to (14,13).
void draw_check_mark(HPS hps, const Rect& item, LONG colour) {
    const LONG x = item.x0 + 5;
    const LONG mid = (item.y0 + item.y1) / 2;
    for (LONG thick = 0; thick < 2; ++thick) {
        look::line(hps, {x, mid + thick}, {x + 3, mid - 3 + thick}, colour);
        look::line(hps, {x + 3, mid - 3 + thick}, {x + 9, mid + 3 + thick}, colour);
    }
}

void draw_separator(HPS hps, const Rect& item) {
    const LONG mid = (item.y0 + item.y1) / 2;
    look::line(hps, {item.x0 + 2, mid}, {item.x1 - 3, mid}, look::kShadow);
    look::line(hps, {item.x0 + 2, mid - 1}, {item.x1 - 3, mid - 1}, look::kLight);
}

LONG text_colour(const MenuItem& item, bool selected) {
    if (item.attributes & MIA_DISABLED)
        return selected ? kDisabledSelectedText : kDisabledText;
    return selected ? kSelectedText : kText;
}

// The rectangle is a copy because WinDrawText takes it by a writable pointer. Without DT_ERASERECT
// the background colour 0 is unused and the fill beneath stays.
void draw_text(HPS hps, std::string_view text, RECTL r, LONG colour, ULONG flags) {
    WinDrawText(hps, LONG(text.size()), text.data(), &r, colour, 0,
                flags | DT_VCENTER | DT_MNEMONIC);
}

void draw_pull_down_item(HPS hps, const MenuLayout& layout, const MenuItem& item, const Rect& box,
                         bool selected) {
    // A separator returns before the selection fill, so it never shows a highlight, check mark or
    // text.
    if (item.style & MIS_SEPARATOR) {
        draw_separator(hps, box);
        return;
    }
    if (selected)
        look::fill(hps, to_rectl(box), kSelectedBack);
    const LONG colour = text_colour(item, selected);
    if (item.attributes & MIA_CHECKED)
        draw_check_mark(hps, box, colour);
    // Label and accelerator share one rectangle and differ only in alignment; only the layout's
    // width keeps them from overlapping.
    const RECTL columns{layout.text_left, box.y0, layout.accel_right, box.y1};
    draw_text(hps, item_label(item), columns, colour, DT_LEFT);
    draw_text(hps, item_accelerator(item), columns, colour, DT_RIGHT);
    if (item.style & MIS_SUBMENU) {
        // A square that makes a four-row triangle, in the arrow column before the margin.
        const LONG mid = (box.y0 + box.y1) / 2;
        const LONG left = box.x1 - kTextMargin - kArrowColumn;
        // For a box from y 0 to 20, mid is 10 and the square spans 4 to 17, 13 on each side.
        const RECTL arrow{left, mid - 6, left + 13, mid + 7};
        look::arrow(hps, arrow, look::Direction::Right, colour);
    }
}

void draw_bar_item(HPS hps, const MenuItem& item, const Rect& box, bool selected) {
    if (selected)
        look::fill(hps, to_rectl(box), kSelectedBack);
    draw_text(hps, item_label(item), to_rectl(box), text_colour(item, selected), DT_CENTER);
}

} // namespace

bool is_action_bar(HWND menu) {
    return (WinQueryWindowULong(menu, QWL_STYLE) & MS_ACTIONBAR) != 0;
}

const MenuLayout& measure_menu(HWND menu, const MenuState& s) {
    RECTL r{};
    if (is_action_bar(menu))
        WinQueryWindowRect(menu, &r);
    if (!s.kept_layout || s.kept_layout->height != r.yTop) {
        const WindowSpace space(menu);
        s.kept_layout = KeptLayout{layout_in(menu, space.hps(), s), r.yTop};
    }
    return s.kept_layout->layout;
}

void paint_menu(HWND menu, const MenuState& s) {
    const PaintSpace space(menu);
    const HPS hps = space.hps();
    look::use_rgb(hps);
    RECTL all{};
    WinQueryWindowRect(menu, &all);
    look::fill(hps, all, look::kFace);
    const MenuLayout& layout = measure_menu(menu, s);
    const bool bar = is_action_bar(menu);
    if (!bar) {
        look::bevel(hps, all, look::Relief::Raised);
        look::bevel(hps, look::inset(all, 1), look::Relief::Raised, look::kFace, look::kShadow);
    }
    for (std::size_t i = 0; i < s.items.size(); ++i) {
        const bool selected = int(i) == s.selected;
        if (bar)
            draw_bar_item(hps, s.items[i], layout.items[i], selected);
        else
            draw_pull_down_item(hps, layout, s.items[i], layout.items[i], selected);
    }
}

void invalidate_item(HWND menu, const MenuState& s, int index) {
    if (index < 0 || std::size_t(index) >= s.items.size())
        return;
    // The whole menu is measured for one item, since its place depends on the others.
    const MenuLayout layout = measure_menu(menu, s);
    const RECTL r = to_rectl(layout.items[std::size_t(index)]);
    WinInvalidateRect(menu, &r, FALSE);
}

} // namespace pm::menus
