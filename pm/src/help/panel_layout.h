// Lays a help panel out in lines of a given width: wrapped words, headings, bulleted items.
#pragma once

#include "help/help_library.h"

#include <string>
#include <string_view>
#include <vector>

namespace pm::help {

enum class TextFont : std::uint8_t { Body, Emphasis, Heading, Title, Link };

// How text is measured; the window measures with the GPI, so what is laid out is what draws.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual int width(TextFont font, std::string_view text) = 0;
    virtual int ascent(TextFont font) = 0;
    virtual int descent(TextFont font) = 0;
};

// A run of text in one font on one line. `link` is the index of the panel's link it belongs
// to (counted in reading order, as HelpNavigator's targets), or -1.
struct LaidRun {
    TextFont font = TextFont::Body;
    std::string text;
    int x = 0;
    int width = 0;
    int link = -1;
};

// One line; y grows down from the top of the panel, in pixels.
struct LaidLine {
    int top = 0;
    int baseline = 0; // from the panel's top
    int height = 0;
    bool bullet = false; // the first line of a list item: a bullet is drawn before it
    std::vector<LaidRun> runs;
};

struct PanelLayout {
    std::vector<LaidLine> lines;
    int height = 0;
};

// Pixel distances of the layout.
inline constexpr int kMargin = 10;
inline constexpr int kListIndent = 22;

// Lays out the panel's title and blocks for a view `width` pixels wide. A word wider than a
// whole line is cut between characters.
PanelLayout layout_panel(const Panel& panel, int width, TextMeasure& measure);

} // namespace pm::help
