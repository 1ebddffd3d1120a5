// Where the Wayland keeper is installed and built.
#include "keeper_program.h"

namespace pm::wl {

const cliptext::KeeperProgram kWaylandKeeper{"corvane-wayland-clipboard-keeper",
                                             CORVANE_WAYLAND_KEEPER_INSTALL_PATH,
                                             CORVANE_WAYLAND_KEEPER_BUILD_PATH};

} // namespace pm::wl
