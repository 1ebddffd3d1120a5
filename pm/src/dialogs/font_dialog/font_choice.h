// What the font dialog chooses, read from and written back to the caller's FONTDLG.
#pragma once

#include "fonts/font_name_size.h"
#include "fonts/font_registry.h"
#include "pm/pmstddlg.h"

#include <string>
#include <vector>

namespace pm::dialogs {

// The styles the dialog offers, in list order: the bold and italic attributes.
inline constexpr fonts::FontAttr kStyles[] = {fonts::FontAttr::None, fonts::FontAttr::Italic,
                                              fonts::FontAttr::Bold,
                                              fonts::FontAttr::Bold | fonts::FontAttr::Italic};
inline constexpr const char* kStyleNames[] = {"Normal", "Italic", "Bold", "Bold Italic"};

// The emphasis the dialog offers besides the style.
inline constexpr fonts::FontAttr kEmphasis =
    fonts::FontAttr::Underscore | fonts::FontAttr::Strikeout | fonts::FontAttr::Outline;

// The font that the dialog shows: the family as listed, its style and emphasis, and its size.
struct FontChoice {
    std::string family;
    fonts::FontAttr attrs = fonts::FontAttr::None; // style and emphasis bits
    int points = 10;

    fonts::FontSpec font_spec() const { return {points, family, attrs}; }
    // The index of the style in kStyles.
    int style_index() const;
    void set_style(int index);
    void set_emphasis(fonts::FontAttr bit, bool on);
};

// The font the dialog opens at: fAttrs (matched to its size as MLM_SETFONT matches it) with
// FNTS_INITFROMFATTRS, else pszFamilyname and fxPointSize, else the system font.
FontChoice initial_choice(const FONTDLG& fd, fonts::FontRegistry& registry);

// Fills what the caller reads back after OK: fAttrs (keeping the caller's fsFontUse),
// fxPointSize, sNominalPointSize, usWeight, the family name into pszFamilyname (at most
// usFamilyBufLen bytes with the zero) and lReturn = DID_OK.
void write_choice(FONTDLG& fd, const FontChoice& choice, fonts::FontRegistry& registry);

// The sizes the size list offers: pszPtSizeList's numbers when the caller gives one, else
// the usual steps from 8 to 72 points.
std::vector<int> offered_sizes(const FONTDLG& fd);

// The families the family list offers: PM's face names and the installed families, sorted
// without regard to letter case, each once.
std::vector<std::string> offered_families(const fonts::FaceCatalog& catalog);

} // namespace pm::dialogs
