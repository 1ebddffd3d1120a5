// Renders the help window showing the program's main panel (headings, a list, links, one of
// them framed by Tab), as a PNG: the picture in docs/help-window.png
// (run: help_picture docs/help-window.png).
#include "pm/pm.h"
#include "pm/pmframe.h"
#include "screen_picture.h"

#include <cstdlib>
#include <filesystem>

namespace {

void build(HAB hab) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "help_picture";
    std::filesystem::create_directories(folder);
    std::filesystem::remove(folder / "user.ini");
    ::setenv("CORVANE_HELP_PATH", CORVANE_SOURCE_DIR "/data", 1);
    ::setenv("USER_INI", (folder / "user.ini").c_str(), 1);

    static HELPINIT hi{};
    hi.cb = sizeof(HELPINIT);
    hi.pszHelpWindowTitle = const_cast<PSZ>("Corvane Clipboard Extensions");
    hi.pszHelpLibraryName = const_cast<PSZ>("TOVRAK.HLP");
    const HWND instance = WinCreateHelpInstance(hab, &hi);
    WinSendMsg(instance, HM_DISPLAY_HELP, MPFROMLONG(1000), nullptr);
    const HWND frame = WinQueryActiveWindow(HWND_DESKTOP);
    WinSetWindowPos(frame, NULLHANDLE, 20, 20, 600, 520, SWP_MOVE | SWP_SIZE);
    // Tab frames the first link.
    WinSendMsg(WinWindowFromID(frame, FID_CLIENT), WM_CHAR, MPFROMSH2CH(KC_VIRTUALKEY, 1, 0),
               MPFROM2SHORT(0, VK_TAB));
}

} // namespace

int main(int argc, char** argv) {
    return pm::testing::write_screen_picture(argc, argv, "help_picture", {640, 560}, build);
}
