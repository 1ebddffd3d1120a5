// Conversions between realised Fonts and PM's FATTRS and FONTMETRICS records.
#pragma once

#include "fonts/font.h"
#include "fonts/font_name_size.h"
#include "fonts/font_registry.h"
#include "fonts/result.h"

#include "pm/pmfont.h"

namespace pm::fonts {

// FATTRS code page of every font here: 1208 is UTF-8, the encoding of all text in this system.
inline constexpr USHORT kCodePageUtf8 = 1208;

// The record that describes `font` (MLM_QUERYFONT): its face name as PM reports it, the
// FATTR_SEL_ bits of its attributes, its line height and average character width.
FATTRS fattrs_of(const Font& font);

// The FontSpec that a FATTRS asks for (MLM_SETFONT, the font dialog's choice), its size matched to
// lMaxBaselineExt as pmfont.h describes. Fails with PMERR_INVALID_PARAMETER when
// usRecordLength is not sizeof(FATTRS). Realises the candidate sizes it compares in `registry`.
Result<FontSpec> spec_from_fattrs(const FATTRS& attrs, FontRegistry& registry);

// GpiQueryFontMetrics for `font` at the registry's resolution. sFirstChar..sLastChar is the
// Latin-1 range as PM gives it, the last character and the default one as offsets from the
// first; the face may hold many more. Sub- and superscripts take the conventional two-thirds
// size, a fifth of the em below or above the baseline.
FONTMETRICS font_metrics_of(Font& font, const Resolution& resolution);

} // namespace pm::fonts
