// The window manager's internal toolkit shared by the core's files: lookups, tree walks,
// coordinates and message delivery, all on the current Core.
#include "core/wm.h"

#include "core/input_state.h"
#include "core/message_queue.h"
#include "core/window_table.h"
#include "host/host.h"

#include <cassert>

namespace pm::wm {

// Gives the core's other files their lookups, tree walks, coordinates and message delivery.
// Everything goes through the current Core, which must exist. Parents are stored as handles, so
// each walk upwards resolves them again with find() and ends where one no longer resolves.
// Messages are either sent as direct procedure calls inside a DispatchScope or posted to the
// queue.
Core& sys() {
    Core* s = Core::current();
    assert(s);
    return *s;
}

Window* find(HWND hwnd) {
    return sys().windows().find(hwnd);
}
Window& desktop() {
    return sys().windows().desktop();
}

bool is_desktop(const Window& w) {
    return &w == &sys().windows().desktop();
}
bool is_object(const Window& w) {
    return &w == &sys().windows().object();
}
bool is_top_level(const Window& w) {
    return w.parent == desktop().handle;
}

Window* top_level_of(Window& w) {
    Window* cur = &w;
    // The desktop is not its own child, so starting there runs off the chain and returns nullptr.
    while (cur && !is_top_level(*cur))
        cur = cur->parent ? find(cur->parent) : nullptr;
    return cur;
}

bool is_self_or_descendant(const Window& w, HWND ancestor) {
    const Window* cur = &w;
    while (cur) {
        if (cur->handle == ancestor)
            return true;
        cur = cur->parent ? find(cur->parent) : nullptr;
    }
    return false;
}

bool is_showing(const Window& w) {
    for (const Window* cur = &w; cur; cur = cur->parent ? find(cur->parent) : nullptr) {
        if (!cur->visible_flag())
            return false;
        if (is_desktop(*cur))
            return true;
    }
    return false; // below the object window: never on screen
}

bool is_input_enabled(const Window& w) {
    // Unlike is_showing, the walk does not stop at the desktop: its enabled flag counts too, and
    // running out of ancestors means enabled.
    for (const Window* cur = &w; cur; cur = cur->parent ? find(cur->parent) : nullptr)
        if (!cur->enabled_flag())
            return false;
    return true;
}

std::vector<HWND> subtree(const Window& w) {
    std::vector<HWND> out{w.handle};
    // Breadth first, with the list serving as its own queue. An index is used because insert may
    // reallocate. For w with children A and B, and C below A, the result is w, A, B, C.
    for (std::size_t i = 0; i < out.size(); ++i)
        if (Window* cur = find(out[i]))
            out.insert(out.end(), cur->children.begin(), cur->children.end());
    return out;
}

Point desktop_origin(const Window& w) {
    Point p{0, 0};
    // Each rectangle counts from its parent's corner, so the corners add up: a child at (10, 20)
    // in a top-level window at (100, 50) gives (110, 70). The desktop's own corner is left out.
    for (const Window* cur = &w; cur && !is_desktop(*cur);
         cur = cur->parent ? find(cur->parent) : nullptr) {
        p.x += cur->rect.x0;
        p.y += cur->rect.y0;
    }
    return p;
}

Rect desktop_rect(const Window& w) {
    const Point o = desktop_origin(w);
    return Rect::from_size(o.x, o.y, w.rect.width(), w.rect.height());
}

DispatchScope::DispatchScope() {
    sys().enter_dispatch();
}
DispatchScope::~DispatchScope() {
    sys().leave_dispatch();
}

MRESULT send(Window& w, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (!w.proc)
        return nullptr;
    // Opened before the call, so that the record of w outlives a procedure that destroys it.
    DispatchScope scope;
    return w.proc(w.handle, msg, mp1, mp2);
}

MRESULT send(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Window* w = find(hwnd);
    return w ? send(*w, msg, mp1, mp2) : nullptr;
}

QMSG queue_message(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Core& s = sys();
    QMSG q{};
    q.hwnd = hwnd;
    q.msg = msg;
    q.mp1 = mp1;
    q.mp2 = mp2;
    q.time = static_cast<ULONG>(s.host().now());
    // The pointer's position is copied now, when the message is made, so later movement does not
    // alter it.
    q.ptl = {s.input().pointer.x, s.input().pointer.y};
    return q;
}

void post(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    sys().queue().post(queue_message(hwnd, msg, mp1, mp2));
}

void tell_host_role(Window& top_level) {
    // role_owner takes precedence over the ordinary owner. An owner that is a control inside a
    // frame is reported as that frame, and no owner, or the window itself, as 0.
    Window* owner = find(top_level.role_owner ? top_level.role_owner : top_level.owner);
    Window* owner_top = owner ? top_level_of(*owner) : nullptr;
    const TopLevelId owner_id = owner_top && owner_top != &top_level ? owner_top->handle : 0;
    sys().host().window_role(top_level.handle, top_level.role, owner_id);
}

void tell_host_order() {
    Core& s = sys();
    const Window& d = desktop();
    // Passes the desktop's children topmost first, together with the active window.
    s.host().window_order(d.children, s.input().active);
}

} // namespace pm::wm
