// Painting of the edit control through the window's presentation space.
#include "mle/paint.h"

#include "fonts/bidi.h"
#include "mle/view.h"
#include "windraw/spaces.h"

#include "pm/pmgpi.h"

#include <algorithm>
#include <string>

namespace pm::mle {

namespace {

// Paints the edit control bottom-up in layers: frame and margin, then rows, then the cursor.
// paint() opens the presentation space with its update rectangle, and draw() reads the colours and
// walks the rows downward from the state's top row. One RowPainter serves the whole walk: for each
// row it fills the background, lays highlights and text over it, and marks a selected line end.
// Left-to-right rows collect characters in a pending run, while rows with right-to-left text
// collect cells in pieces that become runs. Both ways end in flush(), the one place that draws
// text.
struct Colours {
    LONG text;
    LONG back;
    LONG hilite_text;
    LONG hilite_back;
};

constexpr LONG kWhite = 0xFFFFFF;
constexpr LONG kBlack = 0x000000;
constexpr LONG kDarkGray = 0x808080;
constexpr LONG kPaleGray = 0xCCCCCC;

// Only an answer of exactly one LONG counts as a colour; an unset parameter or one of another size
// gives the fallback.
LONG colour_param(HWND hwnd, ULONG id, LONG fallback) {
    LONG rgb = 0;
    return WinQueryPresParam(hwnd, id, 0, nullptr, sizeof rgb, &rgb, 0) == sizeof rgb ? rgb
                                                                                      : fallback;
}

// Black on white; the selection inverted unless the highlight colours are set.
Colours colours_of(HWND hwnd) {
    const LONG text = colour_param(hwnd, PP_FOREGROUNDCOLOR, kBlack);
    const LONG back = colour_param(hwnd, PP_BACKGROUNDCOLOR, kWhite);
    // The fallbacks are swapped: blue text on white with no highlight colours set is selected as
    // white on blue. Each is looked up by itself, so setting one leaves the other at its fallback.
    return {text, back, colour_param(hwnd, PP_HILITEFOREGROUNDCOLOR, back),
            colour_param(hwnd, PP_HILITEBACKGROUNDCOLOR, text)};
}

// The right and top edges are exclusive, and y grows upward. Empty or inverted rectangles are
// dropped here, so callers can clip with min and max without testing the result.
void fill(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1, LONG colour) {
    if (x1 <= x0 || y1 <= y0)
        return;
    const RECTL r{x0, y0, x1, y1};
    WinFillRect(hps, &r, colour);
}

// Two pixels sunken: dark gray and black above and left, white and pale gray below and right.
void draw_border(HPS hps, const RECTL& w) {
    // The outer ring comes first, then the inner one a pixel further in. In both, the lines above
    // and left own the top-right and bottom-left corners, so the lighter lines start or stop one
    // pixel short there.
    fill(hps, w.xLeft, w.yTop - 1, w.xRight, w.yTop, kDarkGray);
    fill(hps, w.xLeft, w.yBottom, w.xLeft + 1, w.yTop, kDarkGray);
    fill(hps, w.xLeft + 1, w.yBottom, w.xRight, w.yBottom + 1, kWhite);
    fill(hps, w.xRight - 1, w.yBottom, w.xRight, w.yTop - 1, kWhite);
    fill(hps, w.xLeft + 1, w.yTop - 2, w.xRight - 1, w.yTop - 1, kBlack);
    fill(hps, w.xLeft + 1, w.yBottom + 1, w.xLeft + 2, w.yTop - 1, kBlack);
    fill(hps, w.xLeft + 2, w.yBottom + 1, w.xRight - 1, w.yBottom + 2, kPaleGray);
    fill(hps, w.xRight - 2, w.yBottom + 1, w.xRight - 1, w.yTop - 2, kPaleGray);
}

// A piece of a row drawn in one colour.
struct Run {
    LONG x = 0;
    bool selected = false;
    std::string bytes;
};

// A piece of a row with right-to-left text: characters next to each other both in the text and
// on the screen, of one level and one colour.
struct Piece {
    Ipt from = 0; // [from, to) in the text
    Ipt to = 0;
    Pixels x = 0; // the left end of the piece on the screen
    std::uint8_t level = 0;
    bool selected = false;
};

// Leaves out the control characters below 0x20 and those from 0x7F to 0x9F. A tab (0x09) thus
// draws no glyph, but still ends the run before it.
bool is_drawable(char32_t c) {
    return c >= 0x20 && !(c >= 0x7F && c < 0xA0);
}

// Holds the state for one draw. It keeps a reference to the colours, which must outlive it, and
// top_, bottom_ and run_ belong to the row being painted; run_ has no bytes left when a row is
// done.
class RowPainter {
public:
    RowPainter(MleState& s, HPS hps, const Colours& colours)
        : s_(s), hps_(hps), colours_(colours), area_(text_area(s)), client_(client_area(s)) {}

    // `top` is the row's upper edge: with a top of 100 and a line height of 16 the row covers y
    // from 84 up to, but not including, 100.
    void paint(RowPos row, LONG top) {
        top_ = top;
        bottom_ = top - s_.metrics->line_height();
        // The background has to go first, as highlights and text are laid over it. It spans the
        // client area, margin included, and is clipped to it for a row that is partly visible.
        fill(hps_, client_.xLeft, std::max(bottom_, client_.yBottom), client_.xRight,
             std::min(top_, client_.yTop), colours_.back);
        const Ipt lo = s_.sel.lo();
        const Ipt hi = s_.sel.hi();
        const Pixels from = s_.x_offset;
        // The visible stretch in the row's own pixels: an offset of 40 and an area 200 wide give
        // 40 to 240.
        const Pixels to = s_.x_offset + (area_.xRight - area_.xLeft);
        if (s_.layout.is_bidi(row))
            paint_visual(row, from, to);
        else
            paint_logical(row, from, to);
        mark_line_end(row, lo, hi);
    }

private:
    void paint_logical(RowPos row, Pixels from, Pixels to) {
        const Ipt lo = s_.sel.lo();
        const Ipt hi = s_.sel.hi();
        s_.layout.walk_row(row, from, to, [&](const PlacedChar& ch) {
            if (ch.x < from)
                return;
            const bool selected = ch.ipt >= lo && ch.ipt < hi;
            const bool drawable = is_drawable(ch.c);
            // For "ab", a tab and "cd", the tab flushes "ab", and "cd" becomes a run at its own x.
            // Kept in one run, "cd" would follow "ab" directly and lose the tab's width.
            if (selected != run_.selected || !drawable)
                flush();
            // A run without bytes takes its place afresh from each character, so one begun at a
            // tab moves on to the next drawable character.
            if (run_.bytes.empty())
                run_ = {screen_x(ch.x), selected, {}};
            // Filled before the flush that draws this character, so the text ends up on top. A
            // character without width still shows one highlighted pixel.
            if (selected)
                highlight(ch.x, ch.x + std::max<Pixels>(ch.width, 1));
            if (drawable)
                run_.bytes.append(ch.bytes);
        });
        flush();
    }

    // In the order shown, each piece drawn from its text, which the GPI shapes and orders
    // again as it was here. Characters partly outside the view are left out, as in plain rows.
    void paint_visual(RowPos row, Pixels from, Pixels to) {
        const Ipt lo = s_.sel.lo();
        const Ipt hi = s_.sel.hi();
        Piece piece;
        for (const VisualCell& c : s_.layout.visual_cells(row)) {
            const bool selected = c.ipt >= lo && c.ipt < hi;
            const bool shown = c.x >= from && c.x + c.width <= to;
            if (shown && selected)
                highlight(c.x, c.x + std::max<Pixels>(c.width, 1));
            // A hidden cell or a control character ends the piece, so no piece spans a gap on the
            // screen.
            if (!shown || !is_drawable(c.c)) {
                draw_piece(piece);
                continue;
            }
            const bool rtl = fonts::is_right_to_left(c.level);
            // In right-to-left text the positions fall as x grows: cells 7, 6 and 5 extend one
            // piece downward to [5, 8), while its x stays that of cell 7, the left end.
            const bool continues = piece.to > piece.from && piece.level == c.level &&
                                   piece.selected == selected &&
                                   (rtl ? c.ipt + 1 == piece.from : c.ipt == piece.to);
            if (!continues) {
                draw_piece(piece);
                piece = {c.ipt, c.ipt + 1, c.x, c.level, selected};
            } else if (rtl) {
                piece.from = c.ipt;
            } else {
                piece.to = c.ipt + 1;
            }
        }
        draw_piece(piece);
    }

    // An empty piece draws nothing, so callers need not test for one. The piece is reset
    // afterwards, which keeps the next cell from continuing it.
    void draw_piece(Piece& piece) {
        if (piece.to > piece.from) {
            run_ = {screen_x(piece.x), piece.selected,
                    s_.store.text(piece.from, piece.to, LineEnds::Lf)};
            flush();
        }
        piece = {};
    }

    // From row pixels to window pixels: with the area's left at 4 and an offset of 40, x 50 lands
    // on 14.
    LONG screen_x(Pixels x) const { return static_cast<LONG>(area_.xLeft + x - s_.x_offset); }

    // Clipped to the text area at both sides; the height is that of the row paint() last set.
    void highlight(Pixels x0, Pixels x1) {
        fill(hps_, std::max(area_.xLeft, screen_x(x0)), bottom_,
             std::min(area_.xRight, screen_x(x1)), top_, colours_.hilite_back);
    }

    void flush() {
        if (!run_.bytes.empty()) {
            RECTL r{run_.x, bottom_, area_.xRight, top_};
            // The flags do not include DT_ERASERECT, so the background and highlight already
            // filled stay visible behind the glyphs.
            WinDrawText(hps_, static_cast<LONG>(run_.bytes.size()), run_.bytes.data(), &r,
                        run_.selected ? colours_.hilite_text : colours_.text, 0, DT_LEFT | DT_TOP);
        }
        run_.bytes.clear();
    }

    // A selected line end shows as a highlighted cell behind the line's last character.
    void mark_line_end(RowPos row, Ipt lo, Ipt hi) {
        // A row that merely wraps has no line end to mark.
        if (!s_.layout.is_last_row(row))
            return;
        const Ipt end = s_.layout.row_end(row);
        // With a selection of [3, 6) a line end at 5 is marked, but with [3, 5) it is not. The end
        // of the text has no line end behind it.
        if (end < lo || end >= hi || end >= s_.store.length())
            return;
        const Pixels x = s_.layout.x_of(end);
        highlight(x, x + s_.metrics->average_width());
    }

    MleState& s_;
    HPS hps_;
    const Colours& colours_;
    RECTL area_;
    RECTL client_;
    LONG top_ = 0;
    LONG bottom_ = 0;
    Run run_;
};

void draw_frame_parts(MleState& s, HPS hps, const Colours& colours) {
    RECTL w{};
    WinQueryWindowRect(s.hwnd, &w);
    if (s.style & MLS_BORDER)
        draw_border(hps, w);
    const RECTL c = client_area(s);
    // With both bars present neither covers the corner where they meet, so it is filled here.
    if (s.vscroll && s.hscroll) {
        const LONG inset = s.style & MLS_BORDER ? kBorder : 0;
        fill(hps, c.xRight, w.yBottom + inset, w.xRight - inset, c.yBottom, kPaleGray);
    }
    fill(hps, c.xLeft, c.yBottom, std::min(c.xRight, c.xLeft + kMargin), c.yTop, colours.back);
}

void draw_cursor(MleState& s, HPS hps, const Colours& colours) {
    if (!s.focused || !s.cursor_on)
        return;
    const auto r = cursor_rect(s);
    if (!r)
        return;
    // The cursor is clipped to the client area, so it cannot run over the border or the bars.
    const RECTL c = client_area(s);
    // Overwrite shows as a bar under the character, insert as a thin line before it.
    const LONG top = s.typing == TypingMode::Overwrite ? r->yBottom + 2 : r->yTop;
    fill(hps, std::max(c.xLeft, r->xLeft), std::max(c.yBottom, r->yBottom),
         std::min(c.xRight, r->xRight), std::min(c.yTop, top), colours.text);
}

void draw(MleState& s, HPS hps, const RECTL& update) {
    // Must come before the first fill: the colours are RGB values, which the space would otherwise
    // take as colour indices.
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    const Colours colours = colours_of(s.hwnd);
    draw_frame_parts(s, hps, colours);
    const RECTL c = client_area(s);
    RowPainter painter(s, hps, colours);
    const int h = s.metrics->line_height();
    // Has to precede the read of s.top, which it may change.
    clamp_top(s);
    std::optional<RowPos> row = s.top;
    int index = 0;
    for (; row && index < shown_rows(s); ++index, row = s.layout.next_row(*row)) {
        const LONG top = row_top(s, index);
        // Rows go downward, so once one starts at or below the update rectangle's bottom, the
        // later ones are outside too.
        if (top <= update.yBottom)
            break;
        if (top - h < update.yTop)
            painter.paint(*row, top);
    }
    // No row left means the text ended inside the view; the space below its last row is cleared.
    // When the loop stops for another reason, `row` is still set and nothing is filled.
    if (!row)
        fill(hps, c.xLeft, c.yBottom, c.xRight, std::min(c.yTop, row_top(s, index)), colours.back);
    draw_cursor(s, hps, colours);
}

} // namespace

MRESULT paint(MleState& s) {
    RECTL update{};
    const PaintSpace space(s.hwnd, &update);
    const HPS hps = space.hps();
    if (hps == NULLHANDLE)
        return nullptr;
    // While refresh is off the paint message is still answered, but nothing is drawn.
    if (s.refresh_off == 0)
        draw(s, hps, update);
    return nullptr;
}

} // namespace pm::mle
