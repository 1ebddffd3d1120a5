// The end of the program when its display has gone: save what can be saved, then stop.
#pragma once

#include <string>

namespace pm {

// Called by the host, on pm's thread, from inside the host call that found the display dead.
// The dead host is set aside for good (it is never called or torn down again: tearing it down
// would talk to the dead connection) and a host that shows nothing takes its place; every
// top-level window hears WM_SAVEAPPLICATION, as at a normal end, so the program keeps its
// settings; the message handling in progress is ended (held profile writes reach the disk); `what`
// goes to stderr as one line; the process ends with exit code 1, without running static
// destructors.
[[noreturn]] void end_after_display_loss(const std::string& what);

} // namespace pm
