// The font dialog's choice: from the caller's FONTDLG at the start, back into it after OK.
#include "dialogs/font_dialog/font_choice.h"

#include "fonts/face_names.h"
#include "fonts/fattrs.h"
#include "pm/pmdlg.h"
#include "text/ascii.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

namespace pm::dialogs {

namespace {

using fonts::FontAttr;

// Turns the caller's FONTDLG into the choice a dialog edits, and the choice back into the record.
// initial_choice picks the starting font, offered_sizes and offered_families supply what the lists
// show, and write_choice stores the result. Style and emphasis share one set of attribute bits in
// FontChoice, so the setters replace just the bits they are given.
constexpr FontAttr kStyleBits = FontAttr::Bold | FontAttr::Italic;
constexpr int kDefaultSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72};

FontAttr without(FontAttr set, FontAttr bits) {
    return static_cast<FontAttr>(static_cast<unsigned>(set) & ~static_cast<unsigned>(bits));
}

} // namespace

int FontChoice::style_index() const {
    // Emphasis is masked off before comparing: Bold with Underscore is looked up as Bold, index 2.
    const FontAttr style = attrs & kStyleBits;
    for (std::size_t i = 0; i < std::size(kStyles); ++i)
        if (kStyles[i] == style)
            return int(i);
    return 0;
}

// An index outside kStyles leaves the choice as it was.
void FontChoice::set_style(int index) {
    if (index >= 0 && index < int(std::size(kStyles)))
        attrs = without(attrs, kStyleBits) | kStyles[index];
}

void FontChoice::set_emphasis(FontAttr bit, bool on) {
    attrs = on ? attrs | bit : without(attrs, bit);
}

FontChoice initial_choice(const FONTDLG& fd, fonts::FontRegistry& registry) {
    if (fd.fl & FNTS_INITFROMFATTRS) {
        const fonts::Result<fonts::FontSpec> font_spec =
            fonts::spec_from_fattrs(fd.fAttrs, registry);
        // A font that cannot be matched is no failure: the family name and size below decide
        // instead.
        if (font_spec.ok())
            return {font_spec.value().face, font_spec.value().attrs, font_spec.value().points};
    }
    const fonts::FontSpec system = fonts::system_font_spec();
    FontChoice choice{system.face, FontAttr::None, system.points};
    if (fd.pszFamilyname && *fd.pszFamilyname)
        choice.family = fd.pszFamilyname;
    // The fraction is dropped, so 10.5 points become 10; zero or less keeps the system font's
    // size.
    if (FIXEDINT(fd.fxPointSize) > 0)
        choice.points = fonts::clamp_points(FIXEDINT(fd.fxPointSize));
    return choice;
}

void write_choice(FONTDLG& fd, const FontChoice& choice, fonts::FontRegistry& registry) {
    fonts::Font& font = registry.font(choice.font_spec());
    // The next assignment replaces the whole record, so the caller's value is saved first and put
    // back.
    const USHORT font_use = fd.fAttrs.fsFontUse;
    fd.fAttrs = fonts::fattrs_of(font);
    fd.fAttrs.fsFontUse = font_use;
    fd.fxPointSize = MAKEFIXED(choice.points, 0);
    // In tenths of a point: 12 points are stored as 120.
    fd.sNominalPointSize = static_cast<SHORT>(choice.points * 10);
    fd.usWeight = has(choice.attrs, FontAttr::Bold) ? 7 : 5;
    fd.usWidth = 5;
    if (fd.pszFamilyname && fd.usFamilyBufLen > 0) {
        // One byte is kept for the zero: "Helvetica" in a buffer of 8 is cut to "Helveti". The
        // test for a length above 0 keeps the subtraction from wrapping.
        const std::size_t n = std::min<std::size_t>(choice.family.size(), fd.usFamilyBufLen - 1u);
        std::memcpy(fd.pszFamilyname, choice.family.data(), n);
        fd.pszFamilyname[n] = '\0';
    }
    fd.lReturn = DID_OK;
}

std::vector<int> offered_sizes(const FONTDLG& fd) {
    std::vector<int> sizes;
    if (fd.pszPtSizeList) {
        std::string_view list(fd.pszPtSizeList);
        while (!list.empty()) {
            int points = 0;
            const auto [end, error] =
                std::from_chars(list.data(), list.data() + list.size(), points);
            if (error == std::errc{} && points >= fonts::kMinPoints && points <= fonts::kMaxPoints)
                sizes.push_back(points);
            // Text that is no number is passed one character at a time, so the loop always
            // advances: "8,10" gives 8, skips the comma, then gives 10.
            const std::size_t used = error == std::errc{} ? std::size_t(end - list.data()) : 1;
            list.remove_prefix(std::min(used, list.size()));
            while (!list.empty() && list.front() == ' ')
                list.remove_prefix(1);
        }
    }
    // Also reached when the caller's list holds no size in range.
    if (sizes.empty())
        sizes.assign(std::begin(kDefaultSizes), std::end(kDefaultSizes));
    return sizes;
}

std::vector<std::string> offered_families(const fonts::FaceCatalog& catalog) {
    std::vector<std::string> names = catalog.families();
    for (const fonts::PmFace& face : fonts::pm_faces())
        names.emplace_back(face.name);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return text::less_ignoring_case(a, b);
    });
    // unique drops only neighbours, so it relies on the sort above comparing without case too.
    names.erase(std::unique(names.begin(), names.end(),
                            [](const std::string& a, const std::string& b) {
                                return text::equal_ignoring_case(a, b);
                            }),
                names.end());
    return names;
}

} // namespace pm::dialogs
