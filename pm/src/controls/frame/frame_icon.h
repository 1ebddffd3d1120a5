// Icons of the frame: choosing an image of a PMICON, drawing it, and the built-in picture of
// the system-menu button.
#pragma once

#include "pm/pmres.h"
#include "pm/pmtypes.h"
#include "pm/pmwin.h"

#include <cstdint>
#include <vector>

namespace pm::controls {

// The image of `icon` best for a square of `size` pixels: the smallest at least that big,
// else the biggest; nullptr for an icon without images.
const PMPALETTEIMAGE* best_image(const PMICON& icon, int size);

// The image's pixels (0x00RRGGBB, rows from the top), transparent ones as `background`;
// empty when the image is malformed.
std::vector<std::uint32_t> image_pixels(const PMPALETTEIMAGE& image, std::uint32_t background);

// Draws the image scaled into r, leaving its transparent pixels alone.
void draw_image(HPS hps, const PMPALETTEIMAGE& image, const RECTL& r);

// The system-menu button's own picture: a small window with a title bar.
const PMPALETTEIMAGE& sysmenu_picture();

} // namespace pm::controls
