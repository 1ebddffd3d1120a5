// Writing a Bitmap as a PNG file and reading one back (screenshots and visual checks in tests).
#pragma once

#include "gfx/bitmap.h"

#include <optional>
#include <string>

namespace pm::gfx {

enum class PngStatus {
    Ok,
    CannotOpen,  // the file could not be opened or created
    NotPng,      // the file is not a PNG libpng can read
    WriteFailed, // libpng or the file system failed part-way
};

// Writes 8-bit RGB, or RGBA when `transparent` names a colour that is to be see-through (an
// icon's background). A failed write may leave a partial file behind.
PngStatus write_png(const Bitmap& bitmap, const std::string& path,
                    std::optional<Rgb> transparent = std::nullopt);

struct PngImage {
    PngStatus status = PngStatus::Ok;
    Bitmap bitmap; // empty unless status is Ok
};

// Reads any PNG libpng understands, converted to 0x00RRGGBB (pixels with alpha are composed
// over black, grey and palette images are expanded).
PngImage read_png(const std::string& path);

} // namespace pm::gfx
