// Start-up and shutdown at the API: the anchor block, the message queue, WinGetLastError.
#include "core/api.h"
#include "core/handle.h"
#include "core/host_factory.h"
#include "core/message_queue.h"
#include "core/window_table.h"
#include "core/wm.h"

using namespace pm;

namespace {

// The System that WinInitialize made and WinTerminate ends. A System made by a test is not
// held here: it outlives WinTerminate so that the test can look at what is left.
std::unique_ptr<System>& initialized_system() {
    static std::unique_ptr<System> owned;
    return owned;
}

// Successive anchor blocks and queues get different handles, so that a stale one is refused.
std::uint32_t next_serial() {
    static std::uint32_t serial = 0;
    return ++serial;
}

} // namespace

HAB WinInitialize(ULONG) {
    System* s = System::current();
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
        s->set_anchor(make_handle(HandleKind::Anchor, next_serial(), 1));
    return s->anchor();
}

BOOL WinTerminate(HAB hab) {
    System* s = api::system();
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

HMQ WinCreateMsgQueue(HAB hab, LONG) {
    System* s = api::system();
    if (!s)
        return NULLHANDLE;
    if (hab == NULLHANDLE || hab != s->anchor())
        return api::fail(PMERR_INVALID_HAB, NULLHANDLE);
    if (s->queue().handle() != NULLHANDLE)
        return api::fail(PMERR_MSG_QUEUE_ALREADY_EXISTS, NULLHANDLE);
    s->queue().set_handle(make_handle(HandleKind::Queue, next_serial(), 1));
    return s->queue().handle();
}

BOOL WinDestroyMsgQueue(HMQ hmq) {
    System* s = api::system();
    if (!s)
        return FALSE;
    if (hmq == NULLHANDLE || hmq != s->queue().handle())
        return api::fail(PMERR_INVALID_HMQ, FALSE);
    s->queue().set_handle(NULLHANDLE);
    return TRUE;
}

ERRORID WinGetLastError(HAB) {
    System* s = api::system();
    return s ? s->take_error() : PMERR_NOT_IN_A_PM_SESSION;
}

HAB WinQueryAnchorBlock(HWND hwnd) {
    return api::window(hwnd) ? wm::sys().anchor() : NULLHANDLE;
}
