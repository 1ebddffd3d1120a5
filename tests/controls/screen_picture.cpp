// The main of the picture programs.
#include "screen_picture.h"

#include "core/pump.h"
#include "gfx/bitmap.h"
#include "gfx/png_file.h"
#include "host/headless/headless_host.h"
#include "pm/pm.h"
#include "system/system.h"

#include <cstdio>
#include <memory>

namespace pm::testing {

// Sets up a window system on a headless host, lets the caller's windows settle, then turns the
// composed screen into a PNG. The screen is composed only after the message loop has gone idle, so
// that pending paints are in it.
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

int write_screen_picture(int argc, char** argv, const char* program, Size screen,
                         void (*build)(HAB hab)) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", program);
        return 2;
    }
    auto owned = std::make_unique<HeadlessHost>(screen);
    // Taken before the move: afterwards owned is null, but the screen is still read through this
    // host.
    HeadlessHost& host = *owned;
    System system(std::move(owned));
    const HAB hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    build(hab);
    pump_until_idle();

    const std::vector<std::uint32_t> pixels = host.compose_screen(0x008080);
    gfx::Bitmap picture(screen);
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            picture.set_pixel(x, y, pixels[std::size_t(y * screen.width + x)]);
    // Exit code 1 means the PNG could not be written; 2 above means a wrong argument count.
    return gfx::write_png(picture, argv[1]) == gfx::PngStatus::Ok ? 0 : 1;
}

} // namespace pm::testing
