// Renders the help window showing the program's main panel (headings, a list, links, one of
// them framed by Tab), as a PNG: the picture in docs/help-window.png
// (run: help_picture docs/help-window.png).
#include "core/pump.h"
#include "gfx/bitmap.h"
#include "gfx/png_file.h"
#include "host/headless/headless_host.h"
#include "pm/pm.h"
#include "pm/pmframe.h"
#include "system/system.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: help_picture OUT.png\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "help_picture";
    std::filesystem::create_directories(folder);
    ::setenv("CORVANE_HELP_PATH", CORVANE_SOURCE_DIR "/data", 1);
    ::setenv("USER_INI", (folder / "user.ini").c_str(), 1);
    std::filesystem::remove(folder / "user.ini");

    auto owned = std::make_unique<pm::HeadlessHost>(pm::Size{640, 560});
    pm::HeadlessHost& host = *owned;
    pm::System system(std::move(owned));
    const HAB hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    HELPINIT hi{};
    hi.cb = sizeof(HELPINIT);
    hi.pszHelpWindowTitle = const_cast<PSZ>("Corvane Clipboard Extensions");
    hi.pszHelpLibraryName = const_cast<PSZ>("TOVRAK.HLP");
    const HWND instance = WinCreateHelpInstance(hab, &hi);
    if (!instance) {
        std::fprintf(stderr, "help_picture: no help instance (%#x)\n", unsigned(hi.ulReturnCode));
        return 1;
    }
    WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMLONG(1000), nullptr);
    const HWND frame = WinQueryActiveWindow(HWND_DESKTOP);
    WinSetWindowPos(frame, NULLHANDLE, 20, 20, 600, 520, SWP_MOVE | SWP_SIZE);
    pm::pump_until_idle();
    host.key(VK_TAB);
    pm::pump_until_idle();

    const pm::Size screen = host.screen_size();
    const std::vector<std::uint32_t> pixels = host.compose_screen(0x008080);
    pm::gfx::Bitmap picture(screen);
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            picture.set_pixel(x, y, pixels[std::size_t(y * screen.width + x)]);
    WinDestroyHelpInstance(instance);
    return pm::gfx::write_png(picture, argv[1]) == pm::gfx::PngStatus::Ok ? 0 : 1;
}
