// Test helper: a bitmap as rows of characters, so that expected pixels read as a picture.
#pragma once

#include "gfx/bitmap.h"

#include <map>
#include <string>
#include <vector>

namespace pm::gfx::testing {

using Picture = std::vector<std::string>;
using Legend = std::map<Rgb, char>;

// One string per row, one character per pixel by the legend; a colour missing from it is '?'.
inline Picture picture(const Bitmap& bitmap, const Legend& legend) {
    Picture rows;
    for (int y = 0; y < bitmap.height(); ++y) {
        std::string row;
        for (int x = 0; x < bitmap.width(); ++x) {
            const auto it = legend.find(bitmap.pixel(x, y));
            row += it == legend.end() ? '?' : it->second;
        }
        rows.push_back(row);
    }
    return rows;
}

// The number of pixels of one colour.
inline int count_of(const Bitmap& bitmap, Rgb colour) {
    int n = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            n += bitmap.pixel(x, y) == colour;
    return n;
}

} // namespace pm::gfx::testing
