// A presentation space: drawing attributes over a target bitmap, in PM's y-up coordinates.
#pragma once

#include "base/region.h"
#include "core/result.h"
#include "gfx/bitmap.h"
#include "gfx/indexed_image.h"
#include "gfx/painter.h"
#include "gpi/color_table.h"
#include "pm/pmtypes.h"

#include <algorithm>
#include <map>
#include <span>
#include <string_view>

namespace pm::fonts {
class Font;
class FontRegistry;
} // namespace pm::fonts

namespace pm::gpi {

// Where a presentation space draws: a painter on a window's surface (clipped to the window's
// visible part and, for painting, to the update region, recording damage) or on a memory
// bitmap, and the window's place in that bitmap: the surface column of window x = 0 and the
// surface row just below window row 0 (the window's bottom edge), so that window row y is
// surface row origin.y - 1 - y.
struct PsTarget {
    gfx::Painter painter;
    Point origin;
};

// Text metrics in window units as GpiQueryTextBox and WinDrawText use them.
struct TextExtent {
    int width = 0;     // the advance: where the next string starts
    int ascender = 0;  // rows above the baseline
    int descender = 0; // rows below it
};

// The state of one presentation space and every drawing operation of the GPI, in window
// coordinates (origin at the lower left, y up). Operations return a Status whose error the API
// boundary reports; none of them can touch a pixel outside the target's clip.
//
// The painter's bitmap and damage region, and the font registry, must outlive the space.
class PresentationSpace {
public:
    PresentationSpace(PsTarget target, fonts::FontRegistry& fonts);
    // The painter inside refers to the target: a space stays where it was made.
    PresentationSpace(const PresentationSpace&) = delete;
    PresentationSpace& operator=(const PresentationSpace&) = delete;

    // --- conversion between window and surface coordinates ---
    // Coordinates beyond the painter's limit are clamped to it: such points are far outside
    // any surface, and clamping keeps the arithmetic from overflowing.
    Point to_surface(POINTL p) const { return {surface_x(p.x), surface_y(p.y) - 1}; }
    // A window rectangle (lower-left inclusive, upper-right exclusive) as surface pixels.
    Rect to_surface(const RECTL& r) const {
        return {surface_x(r.xLeft), surface_y(r.yTop), surface_x(r.xRight), surface_y(r.yBottom)};
    }

    // --- colours and mixes ---
    Status create_color_table(ULONG options, LONG format, LONG start, std::span<const LONG> table);
    Status set_color(LONG color);
    LONG color() const { return color_; }
    Status set_back_color(LONG color);
    LONG back_color() const { return back_color_; }
    Status set_mix(LONG mix);
    LONG mix() const { return mix_; }
    Status set_back_mix(LONG mix);
    LONG back_mix() const { return back_mix_; }

    // --- position, lines, boxes, pels ---
    POINTL position() const { return position_; }
    void move(POINTL p) { position_ = p; }
    void line_to(POINTL p);
    void polyline(std::span<const POINTL> points);
    Status box(LONG control, POINTL corner, LONG h_round, LONG v_round);
    void set_pel(POINTL p);
    // The pixel's colour as GpiQueryPel reports it, or CLR_NOINDEX outside the target.
    LONG query_pel(POINTL p) const;
    // The RGB of a colour value in the current mode; PMERR_INVALID_COLOR when it has none.
    Result<gfx::Rgb> resolve(LONG color, ColorRole role) const;
    // Overpaints the rectangle, whatever the mix (WinFillRect, DT_ERASERECT).
    void fill_rect(const RECTL& r, gfx::Rgb colour);
    // The whole image with its lower left at `at`; `to` (when not null) stretches it to fill
    // that rectangle instead.
    void draw_image(const gfx::IndexedImage& image, POINTL at, const RECTL* to);

    // --- fonts and text ---
    fonts::Font& font() { return *font_; }
    // The font of LCID_DEFAULT (a window's PP_FONTNAMESIZE, else the system font).
    void set_default_font(fonts::Font& font);
    fonts::FontRegistry& font_registry() { return fonts_; }
    Status create_logical_font(LONG lcid, fonts::Font& font);
    Status set_char_set(LONG lcid);
    LONG char_set() const { return char_set_; }
    Status delete_set_id(LONG lcid);
    TextExtent measure(std::string_view utf8);
    // Draws the text with its baseline starting at `start`, in the current colour, over its
    // character box in the back colour when the back mix is BM_OVERPAINT, with the font's
    // underscore and strikeout. Moves the current position to where the next string starts.
    void char_string_at(POINTL start, std::string_view utf8);
    // The one place glyphs reach pixels: `utf8` with its baseline starting at `start`, in
    // `colour` (colour glyphs in their own), within `clip` (window coordinates) when it is given.
    void draw_glyphs(POINTL start, std::string_view utf8, gfx::Rgb colour, const RECTL* clip);
    // A horizontal band of the font's decoration lines (underscore, strikeout: rows counted
    // down from the first row below the baseline) from x0 to x1 on the baseline at y.
    void draw_decoration(int x0, int x1, int y, int offset, int thickness, gfx::Rgb colour,
                         const RECTL* clip);

    // The resolved foreground and background colours; the attributes are valid in the mode
    // they were set in, and a mode change can leave them invalid, which draws as the default.
    gfx::Rgb foreground() const { return foreground_rgb_; }
    gfx::Rgb background() const;
    gfx::Mix foreground_mix() const;

private:
    int surface_x(LONG x) const { return clamped(static_cast<long long>(origin_.x) + x); }
    // The surface row just below window row y.
    int surface_y(LONG y) const { return clamped(static_cast<long long>(origin_.y) - y); }
    static int clamped(long long v) {
        return int(std::clamp<long long>(v, -gfx::kCoordinateLimit, gfx::kCoordinateLimit));
    }
    // Resolves the foreground colour again after the colour or the colour table changed.
    void refresh_foreground();

    Point origin_;
    gfx::Painter painter_;
    fonts::FontRegistry& fonts_;
    fonts::Font* font_;                          // the current character set's font; never null
    fonts::Font* default_font_;                  // LCID_DEFAULT's
    std::map<LONG, fonts::Font*> logical_fonts_; // GpiCreateLogFont's, by local identifier
    ColorTable colors_;
    LONG color_;
    gfx::Rgb foreground_rgb_; // color_ resolved once, not on every line and box
    LONG back_color_;
    LONG mix_;
    LONG back_mix_;
    LONG char_set_;
    POINTL position_{0, 0};
};

} // namespace pm::gpi
