// A status line drawn as the product draws it (sunken fields, texts in RGB mode), checked at
// its frame pixels and written as a PNG to look at (gpi_status_line.png in the test folder).
#include "gfx/png_file.h"
#include "gpi_fixture.h"

#include <cstring>

namespace pm::gpi::testing {
namespace {

class StatusLineTest : public GpiTest {
protected:
    StatusLineTest() : GpiTest({400, 20}) {}

    LONG width_of(const char* text) {
        POINTL box[TXTBOX_COUNT];
        EXPECT_TRUE(GpiQueryTextBox(hps_, LONG(std::strlen(text)), text, TXTBOX_COUNT, box));
        return box[TXTBOX_TOPRIGHT].x - box[TXTBOX_BOTTOMLEFT].x;
    }
    // One field of width w at the right end of the free area, inset as a text rectangle.
    RECTL place(RECTL& free, LONG w) {
        // With free {0, 0, 400, 20} and w = 50 the field spans x 350 to 400, free.xRight becomes
        // 345, which leaves a gap of 5, and the text rectangle is {352, 2, 397, 17}. The inset is
        // one larger at the right and top because those edges are exclusive, while the frame is
        // drawn at inclusive pixels.
        RECTL field = free;
        field.xLeft = free.xRight - w;
        free.xRight -= w + 5;
        return {field.xLeft + 2, field.yBottom + 2, field.xRight - 3, field.yTop - 3};
    }
    // Draws two frames of one pixel around the text rectangle: the outer one pale gray, the inner
    // one dark gray at the left and top and white at the right and bottom. White comes last, so it
    // owns the two corners it shares with the dark lines, which the test checks.
    void sunken_frame(const RECTL& f) {
        const auto move = [&](LONG x, LONG y) {
            const POINTL p{x, y};
            GpiMove(hps_, &p);
        };
        GpiSetColor(hps_, CLR_PALEGRAY);
        move(f.xLeft - 2, f.yBottom - 2);
        const POINTL corner{f.xRight + 2, f.yTop + 2};
        GpiBox(hps_, DRO_OUTLINE, &corner, 0, 0);
        GpiSetColor(hps_, CLR_DARKGRAY);
        move(f.xLeft - 1, f.yBottom - 1);
        const POINTL shadow[] = {{f.xLeft - 1, f.yTop + 1}, {f.xRight + 1, f.yTop + 1}};
        GpiPolyLine(hps_, 2, shadow);
        GpiSetColor(hps_, CLR_WHITE);
        move(f.xRight + 1, f.yTop + 1);
        const POINTL light[] = {{f.xRight + 1, f.yBottom - 1}, {f.xLeft - 1, f.yBottom - 1}};
        GpiPolyLine(hps_, 2, light);
    }
    void text(const char* s, RECTL field, ULONG align, LONG background) {
        // A background other than CLR_PALEGRAY is taken as an RGB value, so the colour table must
        // be in RGB mode while it is drawn. Colour 7 then means 0x000007 instead of index 7.
        const bool rgb = background != CLR_PALEGRAY;
        if (rgb)
            GpiCreateLogColorTable(hps_, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
        WinDrawText(hps_, -1, s, &field, 7, background, DT_VCENTER | DT_ERASERECT | align);
        // Back to index mode in either case, or the next CLR_ constants would be read as RGB
        // values.
        GpiCreateLogColorTable(hps_, LCOL_RESET, LCOLF_INDRGB, 0, 0, nullptr);
    }
};

TEST_F(StatusLineTest, FieldsWithSunkenFramesAndTexts) {
    REQUIRE_FONT_PACKAGES();
    const RECTL all{0, 0, 400, 20};
    WinFillRect(hps_, &all, CLR_PALEGRAY);
    RECTL free = all;
    // The fields are placed from right to left, each call shrinking `free`, so the order of these
    // calls matters. Widths come from sample texts: the clip field has room for "Clp 10" though
    // "Clp 3" is drawn.
    const RECTL changed = place(free, width_of("Changed "));
    const RECTL mode = place(free, width_of("A-Prepend "));
    const RECTL clip = place(free, width_of("Clp 10"));
    const RECTL message = place(free, free.xRight - free.xLeft);
    for (const RECTL& f : {changed, mode, clip, message})
        sunken_frame(f);
    text("Changed", changed, DT_CENTER, CLR_PALEGRAY);
    text(" A-Prepend ", mode, DT_CENTER, CLR_PALEGRAY);
    text("Clp 3", clip, DT_CENTER, CLR_PALEGRAY);
    text(" 12 : 7", message, DT_LEFT, 0xE0E0F0);

    for (const RECTL& f : {changed, mode, clip, message}) {
        EXPECT_EQ(pixel(f.xLeft - 2, f.yBottom - 2), 0xCCCCCCu);
        EXPECT_EQ(pixel(f.xLeft - 1, f.yTop + 1), 0x808080u);
        EXPECT_EQ(pixel(f.xLeft - 1, f.yBottom), 0x808080u);
        EXPECT_EQ(pixel(f.xRight + 1, f.yTop + 1), 0xFFFFFFu);
        EXPECT_EQ(pixel(f.xLeft - 1, f.yBottom - 1), 0xFFFFFFu);
        EXPECT_EQ(pixel(f.xRight + 2, f.yTop + 2), 0xCCCCCCu);
    }
    EXPECT_EQ(pixel(message.xLeft, message.yBottom), 0xE0E0F0u) << "RGB background 0xE0E0F0";
    ASSERT_EQ(gfx::write_png(bitmap_, "gpi_status_line.png"), gfx::PngStatus::Ok);
}

} // namespace
} // namespace pm::gpi::testing
