// Start-up and shutdown at the API: WinInitialize builds the System, WinTerminate ends it.
#include "core/api.h"
#include "core/handle.h"
#include "core/message_queue.h"
#include "system/host_factory.h"
#include "system/system.h"

using namespace pm;

namespace {

// The System that WinInitialize made and WinTerminate ends. A System made by a test is not
// held here: it outlives WinTerminate so that the test can look at what is left.
std::unique_ptr<System>& initialized_system() {
    static std::unique_ptr<System> owned;
    return owned;
}

} // namespace

HAB WinInitialize(ULONG) {
    Core* s = Core::current();
    if (!s) {
        std::unique_ptr<Host> host = make_host();
        if (!host)
            return NULLHANDLE;
        initialized_system() = std::make_unique<System>(std::move(host));
        s = initialized_system().get();
    }
    if (s->anchor() == NULLHANDLE)
        s->set_anchor(make_handle(HandleKind::Anchor, next_handle_serial(), 1));
    return s->anchor();
}

BOOL WinTerminate(HAB hab) {
    Core* s = api::core();
    if (!s)
        return FALSE;
    if (hab == NULLHANDLE || hab != s->anchor())
        return api::fail(PMERR_INVALID_HAB, FALSE);
    s->set_anchor(NULLHANDLE);
    s->queue().set_handle(NULLHANDLE);
    if (initialized_system().get() == s)
        initialized_system().reset();
    return TRUE;
}
