// The anchor block's and the message queue's handles, WinGetLastError.
#include "core/api.h"
#include "core/handle.h"
#include "core/message_queue.h"
#include "core/window_table.h"
#include "core/wm.h"

using namespace pm;

// Successive anchor blocks and queues get different handles, so that a stale one is refused.
std::uint32_t pm::next_handle_serial() {
    static std::uint32_t serial = 0;
    return ++serial;
}

HMQ WinCreateMsgQueue(HAB hab, LONG) {
    Core* s = api::core();
    if (!s)
        return NULLHANDLE;
    if (hab == NULLHANDLE || hab != s->anchor())
        return api::fail(PMERR_INVALID_HAB, NULLHANDLE);
    if (s->queue().handle() != NULLHANDLE)
        return api::fail(PMERR_MSG_QUEUE_ALREADY_EXISTS, NULLHANDLE);
    s->queue().set_handle(make_handle(HandleKind::Queue, next_handle_serial(), 1));
    return s->queue().handle();
}

BOOL WinDestroyMsgQueue(HMQ hmq) {
    Core* s = api::core();
    if (!s)
        return FALSE;
    if (hmq == NULLHANDLE || hmq != s->queue().handle())
        return api::fail(PMERR_INVALID_HMQ, FALSE);
    s->queue().set_handle(NULLHANDLE);
    return TRUE;
}

ERRORID WinGetLastError(HAB) {
    Core* s = api::core();
    return s ? s->take_error() : PMERR_NOT_IN_A_PM_SESSION;
}

HAB WinQueryAnchorBlock(HWND hwnd) {
    return api::window(hwnd) ? wm::sys().anchor() : NULLHANDLE;
}
