// The end of the program when its display has gone: save what can be saved, then stop.
#include "core/display_loss.h"

#include "core/core.h"
#include "core/wm.h"

#include <cstdio>
#include <unistd.h>

namespace pm {

void end_after_display_loss(const std::string& what) {
    if (Core* core = Core::current()) {
        core->abandon_host();
        wm::announce_application_end();
        core->end_message_handling_now();
    }
    std::fprintf(stderr, "corvane: %s; ending with the settings saved\n", what.c_str());
    std::fflush(stderr);
    _exit(1);
}

} // namespace pm
