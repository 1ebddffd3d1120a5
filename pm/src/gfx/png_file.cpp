// PNG files through libpng's simplified API, which reports errors without longjmp.
#include "gfx/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace pm::gfx {

namespace {

// Converts between a Bitmap and a PNG file by way of a tightly packed byte buffer, since bitmap
// rows carry padding and hold a pixel in one word. Writing packs the pixels and hands libpng the
// whole buffer; reading has libpng fill the buffer, then unpacks it row by row. Failures come back
// as a PngStatus, and the owning pointers release the file and libpng's state on early returns.
constexpr int kBytesPerPixel = 3;

// unique_ptr skips its deleter for null, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using UniqueFile = std::unique_ptr<std::FILE, FileCloser>;

// Frees libpng's internal state if the read stops before png_image_finish_read.
struct ImageReleaser {
    void operator()(png_image* image) const { png_image_free(image); }
};

} // namespace

PngStatus write_png(const Bitmap& bitmap, const std::string& path, std::optional<Rgb> transparent) {
    UniqueFile file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return PngStatus::CannotOpen;
    const int bytes_per_pixel = transparent ? kBytesPerPixel + 1 : kBytesPerPixel;
    std::vector<png_byte> bytes(static_cast<std::size_t>(bitmap.width()) * bitmap.height() *
                                bytes_per_pixel);
    png_byte* out = bytes.data();
    for (int y = 0; y < bitmap.height(); ++y)
        for (const Rgb *p = bitmap.row(y), *end = p + bitmap.width(); p != end; ++p) {
            *out++ = static_cast<png_byte>(red_of(*p));
            *out++ = static_cast<png_byte>(green_of(*p));
            *out++ = static_cast<png_byte>(blue_of(*p));
            // Pixels equal to `transparent` get alpha 0 and the others 255; their colour bytes are
            // written either way.
            if (transparent)
                *out++ = *p == *transparent ? 0 : 0xFF;
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(bitmap.width());
    image.height = static_cast<png_uint_32>(bitmap.height());
    image.format = transparent ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    const bool written = png_image_write_to_stdio(&image, file.get(), 0, bytes.data(),
                                                  bitmap.width() * bytes_per_pixel, nullptr) != 0;
    // Buffered data may fail to reach the disk only at the close, so its result counts too.
    // release() gives up ownership first, which prevents a second close.
    const bool closed = std::fclose(file.release()) == 0;
    return written && closed ? PngStatus::Ok : PngStatus::WriteFailed;
}

PngImage read_png(const std::string& path) {
    UniqueFile file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return {PngStatus::CannotOpen, {}};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_stdio(&image, file.get()) == 0)
        return {PngStatus::NotPng, {}};
    // The image itself lives on the stack; the deleter frees only what libpng attached to it, and
    // does nothing once finish_read has done so.
    std::unique_ptr<png_image, ImageReleaser> release(&image);
    // Must precede PNG_IMAGE_SIZE, which computes the buffer size from the format.
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0)
        return {PngStatus::NotPng, {}};
    Bitmap bitmap({static_cast<int>(image.width), static_cast<int>(image.height)});
    const png_byte* in = bytes.data();
    for (int y = 0; y < bitmap.height(); ++y) {
        Rgb* row = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x, in += kBytesPerPixel)
            row[x] = rgb(in[0], in[1], in[2]);
    }
    return {PngStatus::Ok, std::move(bitmap)};
}

} // namespace pm::gfx
