// Runs the message loop without blocking, for tests that create windows and drive them.
#include "core/pump.h"

#include "core/core.h"
#include "pm/pmwin.h"

#include <stdexcept>

namespace pm {

PumpResult pump_until_idle(int max_messages) {
    QMSG q;
    const Core* system = Core::current();
    const HAB hab = system ? system->anchor() : NULLHANDLE;
    for (int i = 0; i < max_messages; ++i) {
        if (!WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE))
            return PumpResult::Idle;
        if (q.msg == WM_QUIT)
            return PumpResult::Quit;
        WinDispatchMsg(hab, &q);
    }
    throw std::runtime_error("pm::pump_until_idle: messages keep coming (a window that never "
                             "validates its WM_PAINT, or a message that posts itself again?)");
}

} // namespace pm
