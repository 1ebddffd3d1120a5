// The host that stands in for one whose display has gone, for the moments before the end.
#include "core/gone_host.h"

namespace pm {

Millis GoneHost::now() const {
    return static_cast<Millis>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - start_)
                                   .count());
}

} // namespace pm
