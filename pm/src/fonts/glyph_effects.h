// Styles made from a glyph's coverage when the face has no real one: bold and outline.
#pragma once

#include "fonts/glyph_image.h"

namespace pm::fonts {

// Each pixel also covers its right neighbour, one pixel wider and one pixel more advance: the
// way bitmap fonts were made bold, and the crispest bold at small sizes.
void embolden(GlyphImage& glyph);

// Only the rim just outside the shape stays: the image grows by a pixel on every side, and the
// advance by one so that neighbouring rims do not touch.
void hollow(GlyphImage& glyph);

} // namespace pm::fonts
