// Panel layout with a measure of fixed widths: wrapping, long words, bullets and link runs.
#include "help/panel_layout.h"

#include <gtest/gtest.h>

namespace pm::help {
namespace {

// Every character is 10 pixels wide (the title's 12); ascent 12, descent 4.
class FixedMeasure final : public TextMeasure {
public:
    // Counts bytes, which equals characters only for ASCII, so the texts in these tests keep to
    // that. "abc" measures 30, or 36 in the title font.
    int width(TextFont font, std::string_view text) override {
        return static_cast<int>(text.size()) * (font == TextFont::Title ? 12 : 10);
    }
    int ascent(TextFont) override { return 12; }
    int descent(TextFont) override { return 4; }
};

Block paragraph(std::vector<Span> spans, Block::Kind kind = Block::Kind::Paragraph) {
    return {kind, std::move(spans)};
}

TEST(PanelLayout, WrapsWordsWithinTheWidthInReadingOrder) {
    FixedMeasure m;
    const Panel panel{1, "T", {paragraph({{Span::Style::Plain, "aaa bbb ccc ddd eee", 0}})}};
    // 10 px margins: 100 px of text, ten characters: "aaa bbb " fits, "ccc" would not.
    const PanelLayout out = layout_panel(panel, 120, m);
    ASSERT_EQ(out.lines.size(), 4u); // title, then three lines
    std::string joined;
    // Starts at 1 to skip the title, which would otherwise end up in the joined text.
    for (std::size_t i = 1; i < out.lines.size(); ++i) {
        for (const LaidRun& run : out.lines[i].runs) {
            // A space at the end of a line may hang over the right margin, so it is left out of
            // the width; everything else must end by 120 - 10 = 110.
            EXPECT_LE(
                run.x + static_cast<int>(run.text.size() - (run.text.ends_with(' ') ? 1 : 0)) * 10,
                110);
            joined += run.text;
        }
        EXPECT_GT(out.lines[i].top, out.lines[i - 1].top);
    }
    // The runs put together give the source again, so no word or space is lost or doubled where a
    // line breaks.
    EXPECT_EQ(joined, "aaa bbb ccc ddd eee");
    EXPECT_GE(out.height, out.lines.back().top + out.lines.back().height);
}

TEST(PanelLayout, AWordWiderThanTheLineIsCutBetweenCharacters) {
    FixedMeasure m;
    const Panel panel{1, "T", {paragraph({{Span::Style::Plain, "abcdefghijklmnopqrstuvwxy", 0}})}};
    const PanelLayout out = layout_panel(panel, 120, m);
    // 25 letters at ten to a line make lines of 10, 10 and 5, plus the title.
    ASSERT_EQ(out.lines.size(), 4u);
    EXPECT_EQ(out.lines[1].runs[0].text, "abcdefghij");
    EXPECT_EQ(out.lines[2].runs[0].text, "klmnopqrst");
    EXPECT_EQ(out.lines[3].runs[0].text, "uvwxy");
}

TEST(PanelLayout, ListItemsAreIndentedWithABulletOnTheirFirstLineOnly) {
    FixedMeasure m;
    const Panel panel{
        1,
        "T",
        {paragraph({{Span::Style::Plain, "one two three four", 0}}, Block::Kind::ListItem)}};
    // The text is 18 characters, 180 pixels, so at width 140 it wraps whatever the indent takes
    // away.
    const PanelLayout out = layout_panel(panel, 140, m);
    ASSERT_GE(out.lines.size(), 3u);
    EXPECT_TRUE(out.lines[1].bullet);
    EXPECT_FALSE(out.lines[2].bullet);
    EXPECT_EQ(out.lines[1].runs[0].x, kMargin + kListIndent);
    // Continuation lines align with the item's text and do not return to the margin.
    EXPECT_EQ(out.lines[2].runs[0].x, kMargin + kListIndent);
}

TEST(PanelLayout, LinksAreNumberedInReadingOrderAndKeepTheirRunsApart) {
    FixedMeasure m;
    const Panel panel{
        1,
        "T",
        {paragraph({{Span::Style::Plain, "see ", 0}, {Span::Style::Link, "this", 5}}),
         paragraph({{Span::Style::Link, "that one", 6}, {Span::Style::Emphasis, " now", 0}})}};
    // At 400 pixels each paragraph fits on one line, so runs are split only where spans meet.
    const PanelLayout out = layout_panel(panel, 400, m);
    std::vector<std::pair<std::string, int>> runs;
    for (std::size_t i = 1; i < out.lines.size(); ++i)
        for (const LaidRun& run : out.lines[i].runs)
            runs.emplace_back(run.text, run.link);
    // Link numbers carry on from one paragraph to the next and are not the target panels: the
    // links to 5 and 6 are numbers 0 and 1. Text outside a link has -1.
    const std::vector<std::pair<std::string, int>> expected{
        {"see ", -1}, {"this", 0}, {"that one", 1}, {" now", -1}};
    EXPECT_EQ(runs, expected);
}

} // namespace
} // namespace pm::help
