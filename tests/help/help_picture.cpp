// Renders the help window showing a panel with a heading, a list and links (one framed by Tab)
// beside the index view, as a PNG: the picture in docs/help-window.png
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
#include <fstream>
#include <memory>

namespace {

constexpr const char* kLibrary = R"(.corvane-help 1
.panel 2002 Clipboard slots
.index slots
.index clipboard slots
Corvane keeps *ten clipboards*, the slots 0 to 9. The current slot always lives on the
system clipboard; the other nine are kept by Corvane until you switch to them.
.h Switching slots
- Ctrl+1 to Ctrl+9 and Ctrl+0 switch to slot 1 to 9 and slot 0.
- The *Select Clipboard* menu and a click on the status line's slot field do the same.
- Switching stores the view's whole text in the slot you leave.
.h See also
How new text joins the view is set by the {3003 merge modes}; {3007 Cut, Copy and Paste}
work inside the view without touching the system clipboard.
.panel 3003 Merge modes
.index merge modes
Normal, Prepend, Insert and Append.
.panel 3007 Private clipboard
.index private clipboard
Cut, Copy and Paste use a format of their own.
.end
)";

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: help_picture OUT.png\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "help_picture";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "PICTURE.HLP") << kLibrary;
    ::setenv("CORVANE_HELP_PATH", folder.c_str(), 1);
    ::setenv("USER_INI", (folder / "user.ini").c_str(), 1);
    std::filesystem::remove(folder / "user.ini");

    auto owned = std::make_unique<pm::HeadlessHost>(pm::Size{600, 480});
    pm::HeadlessHost& host = *owned;
    pm::System system(std::move(owned));
    const HAB hab = WinInitialize(0);
    WinCreateMsgQueue(hab, 0);
    HELPINIT hi{};
    hi.cb = sizeof(HELPINIT);
    hi.pszHelpWindowTitle = const_cast<PSZ>("Corvane Clipboard Extensions");
    hi.pszHelpLibraryName = const_cast<PSZ>("PICTURE.HLP");
    const HWND instance = WinCreateHelpInstance(hab, &hi);
    if (!instance) {
        std::fprintf(stderr, "help_picture: no help instance (%#x)\n", unsigned(hi.ulReturnCode));
        return 1;
    }
    WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMLONG(2002), nullptr);
    const HWND frame = WinQueryActiveWindow(HWND_DESKTOP);
    WinSetWindowPos(frame, NULLHANDLE, 20, 20, 560, 440, SWP_MOVE | SWP_SIZE);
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
