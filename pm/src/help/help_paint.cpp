// Drawing the help window: the strip behind the buttons, the panel's lines, and what an empty
// list view is missing; and the geometry that clicks and scrolling share with the drawing.
#include "help/help_instance.h"

#include "help/help_window.h"
#include "look/look.h"
#include "pm/pmgpi.h"
#include "pm/pmwin.h"
#include "windraw/spaces.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace pm::help {

namespace {

// The panel's own inks, RGB; the paper and the body text are the system's window colours.
constexpr LONG kHeadingInk = 0x00205080;
constexpr LONG kLinkInk = 0x000050C0;
constexpr LONG kGrayText = 0x00909090;

// The panel's fonts are the face and size that the window's controls draw in (its own font, as
// a presentation space of it has by default); headings are a quarter larger, titles half as
// large again, both bold.
struct FontSpec {
    LONG height;
    USHORT selection;
};
constexpr std::size_t kFontCount = 5;

// The window's own font, which the buttons and the field draw in too.
FONTMETRICS window_font(HPS hps) {
    FONTMETRICS fm{};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    return fm;
}

// Indexed by TextFont, for a body of `body` pixels from baseline to baseline.
std::array<FontSpec, kFontCount> font_specs(LONG body) {
    return {{
        {body, 0},                            // Body
        {body, FATTR_SEL_BOLD},               // Emphasis
        {(body * 5 + 3) / 4, FATTR_SEL_BOLD}, // Heading
        {(body * 3 + 1) / 2, FATTR_SEL_BOLD}, // Title
        {body, 0}, // Link: the body's face, drawn in the link colour and underlined
    }};
}

// Lcid 0 stands for the space's default font, so the ids start at 1: Title, at index 3 of kFonts,
// is lcid 4.
LONG lcid_of(TextFont f) {
    return static_cast<LONG>(f) + 1;
}

// Each font is a logical font of the space under lcid index + 1.
void create_fonts(HPS hps) {
    const FONTMETRICS base = window_font(hps);
    const std::array<FontSpec, kFontCount> specs = font_specs(base.lMaxBaselineExt);
    for (std::size_t i = 0; i < specs.size(); ++i) {
        FATTRS fat{};
        fat.usRecordLength = sizeof(FATTRS);
        fat.fsSelection = specs[i].selection;
        std::memcpy(fat.szFacename, base.szFacename, sizeof fat.szFacename);
        fat.lMaxBaselineExt = specs[i].height;
        GpiCreateLogFont(hps, nullptr, lcid_of(static_cast<TextFont>(i)), &fat);
    }
    LONG rgb[] = {0};
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, rgb);
}

// Measures with the GPI of a space of the window, so that the layout matches the drawing.
class GpiMeasure final : public TextMeasure {
public:
    explicit GpiMeasure(HPS hps) : hps_(hps) {}

    // The concatenation point is where a following string would start, so blanks at the end of the
    // text count towards the width. The call leaves `font` selected in the space; text_at selects
    // its own font each time, so measuring between two draws does no harm.
    int width(TextFont font, std::string_view text) override {
        select(font);
        POINTL box[TXTBOX_COUNT];
        GpiQueryTextBox(hps_, static_cast<LONG>(text.size()), text.data(), TXTBOX_COUNT, box);
        return static_cast<int>(box[TXTBOX_CONCAT].x);
    }
    int ascent(TextFont font) override { return static_cast<int>(metrics(font).lMaxAscender); }
    int descent(TextFont font) override { return static_cast<int>(metrics(font).lMaxDescender); }

private:
    void select(TextFont font) { GpiSetCharSet(hps_, lcid_of(font)); }
    // Each font is queried once and then answered from the cache. That holds because the space's
    // fonts stay as create_fonts made them; the measure must not be used after its space has been
    // released.
    const FONTMETRICS& metrics(TextFont font) {
        const auto i = static_cast<std::size_t>(font);
        if (!known_[i]) {
            select(font);
            GpiQueryFontMetrics(hps_, sizeof(FONTMETRICS), &metrics_[i]);
            known_[i] = true;
        }
        return metrics_[i];
    }

    HPS hps_;
    std::array<FONTMETRICS, kFontCount> metrics_{};
    std::array<bool, kFontCount> known_{};
};

// A window's own rectangle starts at 0,0 in its bottom left corner, so xRight and yTop serve as
// the client's width and height throughout. Window y grows upwards.
RECTL client_rect(HWND client) {
    RECTL r{};
    WinQueryWindowRect(client, &r);
    return r;
}

bool has_input_row(const HelpWindow& w) {
    return w.nav.place().view == View::Index || w.nav.place().view == View::Search;
}

// `y` is the text's baseline, not the bottom of its box. Font and colour are set on each call, so
// callers need not care what was drawn before.
void text_at(HPS hps, TextFont font, LONG color, LONG x, LONG y, std::string_view text) {
    GpiSetCharSet(hps, lcid_of(font));
    GpiSetColor(hps, color);
    const POINTL at{x, y};
    GpiCharStringAt(hps, &at, static_cast<LONG>(text.size()), text.data());
}

// GpiLine draws the end point too, which is why callers pass the last pixel wanted, not the one
// after it.
void line(HPS hps, LONG color, LONG x0, LONG y0, LONG x1, LONG y1) {
    GpiSetColor(hps, color);
    const POINTL from{x0, y0};
    const POINTL to{x1, y1};
    GpiMove(hps, &from);
    GpiLine(hps, &to);
}

// A RECTL leaves out its right column and top row, while lines include their end points, hence the
// - 1: a rectangle from 0 to 10 is framed on pixels 0 and 9.
void frame_rect(HPS hps, LONG color, const RECTL& r) {
    line(hps, color, r.xLeft, r.yBottom, r.xRight - 1, r.yBottom);
    line(hps, color, r.xRight - 1, r.yBottom, r.xRight - 1, r.yTop - 1);
    line(hps, color, r.xRight - 1, r.yTop - 1, r.xLeft, r.yTop - 1);
    line(hps, color, r.xLeft, r.yTop - 1, r.xLeft, r.yBottom);
}

// The strip behind the buttons, in the face colour the buttons stand on.
void paint_toolbar(HWND client, HPS hps, const HelpWindow& w) {
    const RECTL all = client_rect(client);
    const RECTL bar{0, all.yTop - w.toolbar_height, all.xRight, all.yTop};
    WinFillRect(hps, &bar, look::kFace);
    line(hps, look::kShadow, 0, bar.yBottom, all.xRight, bar.yBottom);
}

LONG ink_of(const LaidRun& run) {
    if (run.link >= 0)
        return kLinkInk;
    return run.font == TextFont::Heading || run.font == TextFont::Title ? kHeadingInk
                                                                        : look::kWindowText;
}

// A link's underline, and its frame when Tab has reached it; neither takes in the blank that
// may end the link's run on a line that breaks inside it.
void decorate_link(HPS hps, const HelpWindow& w, const LaidLine& l, const LaidRun& run,
                   LONG baseline, GpiMeasure& measure) {
    std::string_view shown = run.text;
    if (shown.ends_with(' '))
        shown.remove_suffix(1);
    const LONG right = run.x + measure.width(run.font, shown);
    line(hps, kLinkInk, run.x, baseline - 2, right - 1, baseline - 2);
    if (run.link == w.nav.focus())
        frame_rect(hps, look::kWindowText,
                   {run.x - 2, baseline - 5, right + 2, baseline + l.height - 3});
}

void paint_panel(HPS hps, const HelpWindow& w, LONG top, GpiMeasure& measure) {
    for (const LaidLine& l : w.layout.lines) {
        const LONG baseline = top - (l.baseline - w.scroll);
        if (baseline - l.height > top || baseline + l.height < 0)
            continue;
        if (l.bullet) {
            RECTL dot{kMargin + 8, baseline + 4, kMargin + 13, baseline + 9};
            WinFillRect(hps, &dot, look::kWindowText);
        }
        for (const LaidRun& run : l.runs) {
            text_at(hps, run.font, ink_of(run), run.x, baseline, run.text);
            if (run.link >= 0)
                decorate_link(hps, w, l, run, baseline, measure);
        }
    }
}

// A list view without lines says why; the lines themselves are the list box's.
void paint_empty_list(HWND client, HPS hps, const HelpWindow& w, LONG top) {
    if (!w.nav.targets().empty())
        return;
    const char* none = w.nav.place().view == View::Search
                           ? (w.nav.query().empty() ? "Type the words to look for."
                                                    : "No panel holds these words.")
                           : "There is nothing to list.";
    text_at(hps, TextFont::Body, kGrayText, kMargin, top - kMargin - list_line_height(client) + 6,
            none);
}

} // namespace

// A body line and half as much again, as the buttons are high.
int list_line_height(HWND client) {
    const LONG body = window_font(WindowSpace(client).hps()).lMaxBaselineExt;
    return static_cast<int>(body + body / 2);
}

int body_top(HWND client, const HelpWindow& w) {
    return static_cast<int>(client_rect(client).yTop) - w.toolbar_height -
           (has_input_row(w) ? w.input_row_height : 0);
}

void ensure_layout(HWND client, HelpWindow& w) {
    const int width = static_cast<int>(client_rect(client).xRight);
    if (w.nav.place().view != View::Panel ||
        (w.laid_out == w.nav.place() && w.laid_out_width == width))
        return;
    const WindowSpace space(client);
    create_fonts(space.hps());
    GpiMeasure measure(space.hps());
    const HelpLibrary& library = help_instance(w.instance)->library;
    w.layout = layout_panel(*library.find(w.nav.place().panel), width, measure);
    w.laid_out = w.nav.place();
    w.laid_out_width = width;
}

int content_height(HWND client, HelpWindow& w) {
    // A list view's lines are its list box's, which scrolls them itself.
    if (w.nav.place().view != View::Panel)
        return 0;
    ensure_layout(client, w);
    return w.layout.height;
}

std::pair<int, int> target_extent(HWND client, HelpWindow& w, int target) {
    if (w.nav.place().view != View::Panel)
        return {0, 0};
    ensure_layout(client, w);
    std::pair<int, int> extent{-1, -1};
    for (const LaidLine& l : w.layout.lines)
        for (const LaidRun& run : l.runs)
            if (run.link == target) {
                if (extent.first < 0)
                    extent.first = l.top;
                extent.second = l.top + l.height;
            }
    return extent;
}

int target_at(HWND client, HelpWindow& w, POINTL pt) {
    const int top = body_top(client, w);
    if (pt.y >= top)
        return -1;
    const int y = top - static_cast<int>(pt.y) + w.scroll; // content coordinates, y down
    if (w.nav.place().view != View::Panel)
        return -1;
    ensure_layout(client, w);
    for (const LaidLine& l : w.layout.lines) {
        if (y < l.top || y >= l.top + l.height)
            continue;
        for (const LaidRun& run : l.runs)
            if (run.link >= 0 && pt.x >= run.x && pt.x < run.x + run.width)
                return run.link;
    }
    return -1;
}

void paint_help(HWND client, HelpWindow& w) {
    ensure_layout(client, w);
    const PaintSpace space(client);
    const HPS hps = space.hps();
    create_fonts(hps);
    GpiMeasure measure(hps);
    RECTL all = client_rect(client);
    WinFillRect(hps, &all, look::kWindow);
    const LONG top = body_top(client, w);
    if (w.nav.place().view == View::Panel)
        paint_panel(hps, w, top, measure);
    else
        paint_empty_list(client, hps, w, top);
    paint_toolbar(client, hps, w);
}

} // namespace pm::help
