// The X11 keeper's place and arguments: the display and the time we took the clipboard.
#include "keeper_launch.h"

namespace pm::x11 {

namespace {

constexpr cliptext::KeeperProgram kKeeper{kKeeperName, CORVANE_KEEPER_INSTALL_PATH,
                                          CORVANE_KEEPER_BUILD_PATH};

} // namespace

std::vector<std::filesystem::path> keeper_candidates(const std::filesystem::path& executable) {
    return cliptext::keeper_candidates(kKeeper, executable);
}

std::optional<std::filesystem::path> find_keeper() {
    return cliptext::find_keeper(kKeeper);
}

KeeperLaunch launch_keeper(const std::filesystem::path& keeper, const std::string& display,
                           xcb_timestamp_t acquired, std::string_view text) {
    return cliptext::launch_keeper(keeper, {display, std::to_string(acquired)}, text);
}

} // namespace pm::x11
