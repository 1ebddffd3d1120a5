// Helpers for drawing windows to look at them: a white client and the screen as a PNG.
#include "screen_picture.h"

#include "gfx/bitmap.h"
#include "gfx/png_file.h"
#include "pm/pmgpi.h"
#include "pm/pmwin.h"

namespace pm::testing {

MRESULT EXPENTRY white_client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_PAINT)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    WinFillRect(hps, &r, CLR_WHITE);
    WinEndPaint(hps);
    return nullptr;
}

bool write_screen_png(const HeadlessHost& host, const char* path) {
    const Size screen = host.screen_size();
    const std::vector<std::uint32_t> pixels = host.compose_screen(0x008080);
    gfx::Bitmap picture(screen);
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            picture.set_pixel(x, y, pixels[std::size_t(y * screen.width + x)]);
    return gfx::write_png(picture, path) == gfx::PngStatus::Ok;
}

} // namespace pm::testing
