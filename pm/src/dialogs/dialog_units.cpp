// Dialog units from the dialog's font, and template values in the forms windows take.
#include "dialogs/dialog_units.h"

#include "gpi/drawing.h"

#include <cstring>
#include <string_view>

namespace pm::dialogs {

namespace {

// Turns template values into the forms windows take: sizes in dialog units become pixels, and
// presentation parameters become one packed byte block. units_of finds the units first, and
// to_pixels then applies them to a rectangle. append_ulong writes each number of the block in host
// byte order, with no padding.
void append_ulong(std::vector<BYTE>& out, ULONG value) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

} // namespace

fonts::DialogUnits units_of(const DLGTEMPLATE& dlgt) {
    fonts::FontRegistry& registry = current_drawing()->fonts();
    for (ULONG i = 0; i < dlgt.cPresParams; ++i) {
        const DLGPRESPARAM& p = dlgt.aPresParams[i];
        // The first usable font entry wins. One with a null pszValue is passed over, and when none
        // is left the registry's own units apply.
        if (p.id == PP_FONTNAMESIZE && p.pszValue) {
            const fonts::FontMetrics& m = registry.font_from_name_size(p.pszValue).metrics();
            return {m.ave_char_width, m.line_height};
        }
    }
    return registry.dialog_units();
}

PixelRect to_pixels(const fonts::DialogUnits& units, LONG x, LONG y, LONG cx, LONG cy) {
    return {units.x_to_pixels(x), units.y_to_pixels(y), units.x_to_pixels(cx),
            units.y_to_pixels(cy)};
}

// The text "8.Helv" is stored with a length of 7 to count its zero, so with four-byte ULONGs its
// record takes 15 bytes. The block's leading count then says 15, leaving itself out.
std::vector<BYTE> presparams_block(const DLGPRESPARAM* params, ULONG count) {
    std::vector<BYTE> records;
    for (ULONG i = 0; i < count; ++i) {
        const DLGPRESPARAM& p = params[i];
        append_ulong(records, p.id);
        if (p.pszValue) {
            const std::string_view text(p.pszValue);
            append_ulong(records, static_cast<ULONG>(text.size() + 1));
            records.insert(records.end(), text.begin(), text.end());
            records.push_back(0);
        } else {
            append_ulong(records, sizeof(ULONG));
            append_ulong(records, p.rgbValue);
        }
    }
    if (records.empty())
        return records;
    std::vector<BYTE> block;
    append_ulong(block, static_cast<ULONG>(records.size()));
    block.insert(block.end(), records.begin(), records.end());
    return block;
}

} // namespace pm::dialogs
