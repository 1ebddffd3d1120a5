// A bitmap that GpiLoadBitmap made from a resource: owned palette pixels behind an HBITMAP.
#pragma once

#include "base/geometry.h"
#include "gfx/indexed_image.h"
#include "pm/pmres.h"
#include "pm/pmtypes.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace pm::gpi {

class LoadedBitmap {
public:
    // The picture of `resource`, scaled to `size` when neither dimension is 0 (nearest pixel).
    // Nothing when the resource is malformed (a row too short, a character that names no
    // palette entry).
    static std::optional<LoadedBitmap> from_resource(const PMPALETTEIMAGE& resource, Size size);

    Size size() const { return {width_, height_}; }
    // The pixels of `part` (bitmap coordinates: y up from the bottom row, clipped to the
    // bitmap), or of the whole bitmap; valid while this LoadedBitmap lives.
    gfx::IndexedImage image() const;
    gfx::IndexedImage image(const RECTL& part) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> indices_; // one byte per pixel, rows top-down
    std::vector<gfx::Rgb> palette_;
};

} // namespace pm::gpi
