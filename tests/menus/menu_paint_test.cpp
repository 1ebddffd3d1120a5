// What an open pull-down shows: texts with their accelerator column, the check mark, the
// greyed disabled item, the separator and the selection, as pixels.
#include "menu_fixture.h"

#include "look/look.h"

namespace pm::testing {
namespace {

class MenuPaint : public MenuSession {
protected:
    void SetUp() override {
        host_.click(item_point(bar(), kFileMenu));
        pump();
        file_ = submenu(kFileMenu);
        ASSERT_TRUE(WinIsWindowVisible(file_));
    }

    RECTL rect_of(USHORT id) const {
        RECTL r{};
        WinSendMsg(file_, MM_QUERYITEMRECT, MPFROM2SHORT(id, FALSE), MPFROMP(&r));
        return r;
    }

    // How many pixels of colour `rgb` the item's rectangle holds between x0 and x1.
    int count(USHORT id, LONG x0, LONG x1, std::uint32_t rgb) const {
        const RECTL r = rect_of(id);
        int n = 0;
        for (LONG y = r.yBottom; y < r.yTop; ++y)
            for (LONG x = x0; x < x1; ++x)
                n += pixel(file_, file_, int(x), int(y)) == rgb ? 1 : 0;
        return n;
    }
    // The leftmost and rightmost x with a pixel of that colour in the item, or {-1, -1}.
    std::pair<LONG, LONG> extent(USHORT id, std::uint32_t rgb) const {
        const RECTL r = rect_of(id);
        LONG lo = -1, hi = -1;
        for (LONG x = r.xLeft; x < r.xRight; ++x)
            for (LONG y = r.yBottom; y < r.yTop; ++y)
                if (pixel(file_, file_, int(x), int(y)) == rgb) {
                    lo = lo < 0 ? x : lo;
                    hi = x;
                }
        return {lo, hi};
    }

    static constexpr std::uint32_t kBlack = 0x000000;
    static constexpr std::uint32_t kGray = 0x808080;
    HWND file_ = NULLHANDLE;
};

TEST_F(MenuPaint, AcceleratorTextsEndAtOneRightAlignedColumn) {
    // "New" with "Ctrl+N": two runs of ink with a gap between them; "Open..." has one run.
    const RECTL r = rect_of(kNew);
    const auto [left, right] = extent(kNew, kBlack);
    ASSERT_GE(left, 0);
    const LONG mid = (left + right) / 2;
    EXPECT_GT(count(kNew, left, mid - 12, kBlack), 0);
    EXPECT_GT(count(kNew, mid + 12, right + 1, kBlack), 0);
    // The accelerator column ends a margin before the menu's edge (no cascade arrow in
    // this row; the More item's arrow column is to its right).
    EXPECT_LT(right, r.xRight - 8);
    EXPECT_GT(right, r.xRight - 40);
    const auto [open_left, open_right] = extent(kOpen, kBlack);
    EXPECT_EQ(open_left, left) << "texts start in one column";
    EXPECT_GT(left, r.xLeft + 10) << "after the check-mark column";
    EXPECT_LT(open_right, mid);
}

TEST_F(MenuPaint, CheckMarksDisabledItemsAndSeparators) {
    const LONG text_left = extent(kOpen, kBlack).first;
    // The checked item has ink left of the text column; an unchecked one has none there.
    EXPECT_GT(count(kChecked, 0, text_left - 2, kBlack), 4);
    EXPECT_EQ(count(kOpen, 0, text_left - 2, kBlack), 0);
    // The disabled item's text is gray, with no black at all.
    EXPECT_GT(count(kDisabled, 0, 400, kGray), 10);
    EXPECT_EQ(count(kDisabled, 0, 400, kBlack), 0);
    // The separator is a shaded line over a lit one across the menu.
    const RECTL sep = rect_of(kSeparator);
    const LONG mid = (sep.yBottom + sep.yTop) / 2;
    EXPECT_EQ(pixel(file_, file_, int(sep.xLeft + 10), int(mid)), kGray);
    EXPECT_EQ(pixel(file_, file_, int(sep.xLeft + 10), int(mid - 1)), 0xFFFFFFu);
}

TEST_F(MenuPaint, TheSelectionIsHighlightedAndMovesWithThePointer) {
    const auto highlight = std::uint32_t(look::kActiveTitle);
    host_.move_mouse(item_point(file_, kOpen));
    pump();
    EXPECT_GT(count(kOpen, 0, 400, highlight), 100);
    EXPECT_EQ(count(kNew, 0, 400, highlight), 0);
    host_.move_mouse(item_point(file_, kNew));
    pump();
    EXPECT_EQ(count(kOpen, 0, 400, highlight), 0);
    EXPECT_GT(count(kNew, 0, 400, highlight), 100);
    // The selected item's text is white on the highlight.
    EXPECT_GT(count(kNew, 0, 400, 0xFFFFFF), 10);
}

} // namespace
} // namespace pm::testing
