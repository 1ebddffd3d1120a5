// FATTRS and FONTMETRICS from and to Fonts, with the size match of MLM_SETFONT.
#include "fonts/fattrs.h"

#include "pm/pmerr.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <tuple>

namespace pm::fonts {
namespace {

// Converts between realised fonts and PM's FATTRS and FONTMETRICS records. Attributes travel both
// ways through one table, so the two directions cannot disagree on a bit. FATTRS carries no point
// size, only a line height and an average width in pixels, so reading one back means realising
// fonts at trial sizes in the registry and comparing their measurements. FONTMETRICS is built in
// one direction only, from the font's metrics plus a few glyphs.
struct SelectionBit {
    USHORT bit;
    FontAttr attr;
};
constexpr std::array<SelectionBit, 5> kSelectionBits{{
    {FATTR_SEL_ITALIC, FontAttr::Italic},
    {FATTR_SEL_UNDERSCORE, FontAttr::Underscore},
    {FATTR_SEL_OUTLINE, FontAttr::Outline},
    {FATTR_SEL_STRIKEOUT, FontAttr::Strikeout},
    {FATTR_SEL_BOLD, FontAttr::Bold},
}};

USHORT selection_of(FontAttr attrs) {
    USHORT bits = 0;
    for (const SelectionBit& s : kSelectionBits)
        if (has(attrs, s.attr))
            bits |= s.bit;
    return bits;
}

// Selection bits that the table does not list are dropped without an error.
FontAttr attrs_of(USHORT selection) {
    FontAttr attrs = FontAttr::None;
    for (const SelectionBit& s : kSelectionBits)
        if (selection & s.bit)
            attrs |= s.attr;
    return attrs;
}

// Copies at most FACESIZE - 1 bytes and always terminates.
void copy_name(CHAR (&field)[FACESIZE], std::string_view name) {
    const std::size_t n = std::min(name.size(), static_cast<std::size_t>(FACESIZE - 1));
    std::memcpy(field, name.data(), n);
    field[n] = '\0';
}

using Measure = int (*)(const FontMetrics&);
int line_height_of(const FontMetrics& m) {
    return m.line_height;
}
int ave_width_of(const FontMetrics& m) {
    return m.ave_char_width;
}

// The point size whose font is nearest to `target` by `primary`, then by `secondary` (when
// its target is positive), then the smaller size. `primary` grows with the size, so a binary
// search finds the first size that reaches the target; the candidates are that size and the
// larger ones that measure the same, and the size before it and the smaller ones that measure
// the same as that one.
int nearest_points(FontRegistry& registry, FontSpec font_spec, Measure primary, int target,
                   Measure secondary, int secondary_target) {
    // Writes the trial size into this function's own copy of the spec; the caller's spec is
    // untouched.
    auto metrics_at = [&](int points) -> const FontMetrics& {
        font_spec.points = points;
        return registry.font(font_spec).metrics();
    };
    // Both ends are valid sizes. When no size reaches the target, lo stops at kMaxPoints, which is
    // then still scored like any other candidate.
    int lo = kMinPoints, hi = kMaxPoints;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (primary(metrics_at(mid)) < target)
            lo = mid + 1;
        else
            hi = mid;
    }
    // Tuples compare left to right, so a later entry matters only when the earlier ones tie. With
    // a target of 16, a size measuring 15 and one measuring 17 are both 1 off; the secondary
    // measure decides, then the smaller point size.
    auto score = [&](int points) {
        const FontMetrics& m = metrics_at(points);
        const int off = std::abs(primary(m) - target);
        const int second_off = secondary_target > 0 ? std::abs(secondary(m) - secondary_target) : 0;
        return std::make_tuple(off, second_off, points);
    };
    auto best = score(lo);
    // Hinting can give neighbouring sizes the same primary value. If 11 and 12 points both measure
    // 15, the search alone sees only one of them, so the whole run is scored to let the secondary
    // measure choose.
    auto consider_run = [&](int from, int step) {
        const int value = primary(metrics_at(from));
        for (int p = from; p >= kMinPoints && p <= kMaxPoints && primary(metrics_at(p)) == value;
             p += step)
            best = std::min(best, score(p));
    };
    consider_run(lo, +1);
    // At kMinPoints there is no smaller size to compare with.
    if (lo > kMinPoints)
        consider_run(lo - 1, -1);
    return std::get<2>(best);
}

} // namespace

FATTRS fattrs_of(const Font& font) {
    const FontMetrics& m = font.metrics();
    // Value-initialised, so fields not assigned below are zero.
    FATTRS attrs{};
    attrs.usRecordLength = sizeof(FATTRS);
    attrs.fsSelection = selection_of(font.font_spec().attrs);
    copy_name(attrs.szFacename, font.font_spec().face);
    attrs.usCodePage = kCodePageUtf8;
    attrs.lMaxBaselineExt = m.line_height;
    attrs.lAveCharWidth = m.ave_char_width;
    attrs.fsFontUse = m.scalable ? FATTR_FONTUSE_OUTLINE : 0;
    return attrs;
}

Result<FontSpec> spec_from_fattrs(const FATTRS& attrs, FontRegistry& registry) {
    // Checked before any other field is read, since a different length means a different layout.
    if (attrs.usRecordLength != sizeof(FATTRS))
        return Result<FontSpec>::failure(PMERR_INVALID_PARAMETER);
    // strnlen stops at FACESIZE, so a name that fills the field without a terminator is not read
    // past its end. The system size is a starting value that the matches below replace.
    FontSpec font_spec{system_font_spec().points,
                       std::string(attrs.szFacename, strnlen(attrs.szFacename, FACESIZE)),
                       attrs_of(attrs.fsSelection)};
    font_spec = registry.realised_spec(font_spec);
    // The line height leads and the width breaks ties. Width leads only when no height is given;
    // with neither positive, the size from realised_spec stands.
    if (attrs.lMaxBaselineExt > 0)
        font_spec.points = nearest_points(registry, font_spec, line_height_of,
                                          attrs.lMaxBaselineExt, ave_width_of, attrs.lAveCharWidth);
    else if (attrs.lAveCharWidth > 0)
        font_spec.points = nearest_points(registry, font_spec, ave_width_of, attrs.lAveCharWidth,
                                          line_height_of, 0);
    return font_spec;
}

FONTMETRICS font_metrics_of(Font& font, const Resolution& resolution) {
    const FontMetrics& m = font.metrics();
    const FontSpec& font_spec = font.font_spec();
    FONTMETRICS fm{};
    copy_name(fm.szFamilyname, m.family);
    copy_name(fm.szFacename, font_spec.face);
    fm.usCodePage = kCodePageUtf8;
    fm.lEmHeight = m.em_height;
    fm.lXHeight = m.x_height;
    fm.lMaxAscender = m.ascender;
    fm.lMaxDescender = m.descender;
    fm.lLowerCaseAscent = font.glyph('d').bearing_y;
    const GlyphImage& p = font.glyph('p');
    // Rows of the glyph below the baseline: a 'p' 9 rows high with a bearing of 7 descends 2.
    fm.lLowerCaseDescent = std::max(0, p.height - p.bearing_y);
    fm.lInternalLeading = m.internal_leading;
    fm.lExternalLeading = m.external_leading;
    fm.lAveCharWidth = m.ave_char_width;
    fm.lMaxCharInc = m.max_char_width;
    fm.lEmInc = m.em_height;
    fm.lMaxBaselineExt = m.line_height;
    // m.weight is Bold for synthesised bold too, so a regular face asked for in bold also reports
    // 7.
    fm.usWeightClass = m.weight == Weight::Bold ? 7 : 5;
    fm.usWidthClass = 5;
    // Rounded to the nearest whole dpi: 96 at a scale of 1.25 gives 120.
    const auto device_dpi = static_cast<SHORT>(std::lround(resolution.dpi * resolution.scale));
    fm.sXDeviceRes = device_dpi;
    fm.sYDeviceRes = device_dpi;
    fm.sFirstChar = 0x20;
    // Offsets from sFirstChar: the last character is stored as 223, '?' as 31 and the space as 0.
    fm.sLastChar = 0xFF - 0x20;
    fm.sDefaultChar = '?' - 0x20;
    fm.sBreakChar = 0;
    // Sizes are in tenths of a point, so 9 points is stored as 90 and the maximum as 1440.
    fm.sNominalPointSize = static_cast<SHORT>(font_spec.points * 10);
    fm.sMinimumPointSize = static_cast<SHORT>(kMinPoints * 10);
    fm.sMaximumPointSize = static_cast<SHORT>(kMaxPoints * 10);
    fm.fsType = m.fixed_pitch ? FM_TYPE_FIXED : 0;
    fm.fsDefn = m.scalable ? FM_DEFN_OUTLINE : 0;
    fm.fsSelection = selection_of(font_spec.attrs);
    // Multiplying before dividing keeps the precision: an em of 17 gives 34 / 3 = 11, where 17 / 3
    // * 2 would give 10.
    const LONG script = m.em_height * 2 / 3;
    const LONG script_offset = m.em_height / 5;
    fm.lSubscriptXSize = fm.lSubscriptYSize = script;
    fm.lSuperscriptXSize = fm.lSuperscriptYSize = script;
    fm.lSubscriptYOffset = script_offset;
    fm.lSuperscriptYOffset = script_offset;
    fm.lUnderscoreSize = m.underscore_thickness;
    fm.lUnderscorePosition = m.underscore_offset;
    fm.lStrikeoutSize = m.strikeout_thickness;
    // Strikeout offsets count rows downwards and are negative above the baseline; the record wants
    // the height above it, so -4 becomes 4.
    fm.lStrikeoutPosition = -m.strikeout_offset;
    return fm;
}

} // namespace pm::fonts
