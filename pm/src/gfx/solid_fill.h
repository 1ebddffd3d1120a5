// Overpainting blocks of pixels with one colour: the inner loops of every solid fill.
#pragma once

#include "gfx/color.h"

#include <cstddef>

namespace pm::gfx {

// Sets `height` rows of `width` pixels, each row `stride` pixels after the one before, to
// `colour`. A single column (a box's vertical edge) and rows that fill the whole stride (a
// full-width fill, one contiguous run) are stored without any per-row work.
void fill_block(Rgb* top_left, std::ptrdiff_t stride, int width, int height, Rgb colour);

} // namespace pm::gfx
