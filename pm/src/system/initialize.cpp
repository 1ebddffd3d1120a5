// Start-up and shutdown at the API: WinInitialize builds the System, WinTerminate ends it.
#include "core/api.h"
#include "core/handle.h"
#include "core/message_queue.h"
#include "system/host_factory.h"
#include "system/system.h"

using namespace pm;

namespace {

// The System that WinInitialize made and WinTerminate ends. A System made by a test is not
// held here: it outlives WinTerminate so that the test can look at what is left. The holder is
// never destroyed: a program that ends without WinTerminate (exit() in a library's error
// handler, say) must not take its host down from a static destructor, when the host's
// connection may be dead and other threads still run; the end of the process reclaims it.
std::unique_ptr<System>& initialized_system() {
    static auto& owned = *new std::unique_ptr<System>;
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
        // The program's own System: the desktop's request to end it is a close request.
        s->watch_end_signals();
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
