// Build tool: writes the program's icon (resource ID_MAINWND) as one PNG per size and its largest
// picture as an SVG, so that the desktop's icon and the frame's are drawn from the same picture.
#include "controls/frame/frame_icon.h"
#include "gfx/png_file.h"
#include "shell/TOVRAK.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Transparent pixels are painted in a colour no 16-colour picture holds, which the PNG then
// makes see-through.
constexpr std::uint32_t kTransparent = 0x010203;

bool write_image(const PMPALETTEIMAGE& image, const std::string& folder) {
    const std::vector<std::uint32_t> pixels = pm::controls::image_pixels(image, kTransparent);
    if (pixels.empty())
        return false;
    pm::gfx::Bitmap bitmap({image.cx, image.cy});
    for (int y = 0; y < image.cy; ++y)
        for (int x = 0; x < image.cx; ++x)
            bitmap.set_pixel(x, y, pixels[std::size_t(y) * std::size_t(image.cx) + std::size_t(x)]);
    const std::string path = folder + "/corvane-" + std::to_string(image.cx) + ".png";
    return pm::gfx::write_png(bitmap, path, kTransparent) == pm::gfx::PngStatus::Ok;
}

// The picture to any size: a square per pixel, a row's run of one colour as one rectangle, drawn
// with crisp edges so that a large icon keeps the small picture's sharp pixels.
bool write_svg(const PMPALETTEIMAGE& image, const std::string& folder) {
    const std::vector<std::uint32_t> pixels = pm::controls::image_pixels(image, kTransparent);
    if (pixels.empty())
        return false;
    std::ofstream out(folder + "/corvane.svg");
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << image.cx << "\" height=\""
        << image.cy << "\" viewBox=\"0 0 " << image.cx << ' ' << image.cy
        << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < image.cy; ++y) {
        const std::uint32_t* row = pixels.data() + std::size_t(y) * std::size_t(image.cx);
        for (int x = 0; x < image.cx;) {
            int end = x + 1;
            while (end < image.cx && row[end] == row[x])
                ++end;
            if (row[x] != kTransparent) {
                char fill[8];
                std::snprintf(fill, sizeof fill, "#%06x", static_cast<unsigned>(row[x]));
                out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x
                    << "\" height=\"1\" fill=\"" << fill << "\"/>\n";
            }
            x = end;
        }
    }
    out << "</svg>\n";
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const auto* icon = PmQueryResource<PMICON>(NULLHANDLE, ID_MAINWND);
    if (!icon || icon->cImages == 0) {
        std::fprintf(stderr, "%s: the program has no icon resource %lu\n", argv[0],
                     static_cast<unsigned long>(ID_MAINWND));
        return 1;
    }
    const PMPALETTEIMAGE* largest = &icon->aImages[0];
    for (ULONG i = 0; i < icon->cImages; ++i) {
        if (!write_image(icon->aImages[i], argv[1])) {
            std::fprintf(stderr, "%s: cannot write image %lu to %s\n", argv[0],
                         static_cast<unsigned long>(i), argv[1]);
            return 1;
        }
        if (icon->aImages[i].cx > largest->cx)
            largest = &icon->aImages[i];
    }
    if (!write_svg(*largest, argv[1])) {
        std::fprintf(stderr, "%s: cannot write the scalable picture to %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
