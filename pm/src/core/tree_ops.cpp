// Changes to the window tree shared by creation, destruction, re-parenting and z-order.
#include "core/tree_ops.h"

#include "core/wm.h"
#include "host/host.h"

#include <algorithm>

namespace pm::wm {

namespace {
bool is_z_constant(HWND behind) {
    return behind == HWND_TOP || behind == HWND_BOTTOM;
}

// The list runs topmost first, so the bottom is its end. HWND_TOP and an unknown sibling are both
// not found and go to the front. With [A, B, C] and behind B the result is [A, B, h, C].
void insert(std::vector<HWND>& list, HWND h, HWND behind) {
    if (behind == HWND_BOTTOM) {
        list.push_back(h);
        return;
    }
    auto it = std::find(list.begin(), list.end(), behind);
    list.insert(it == list.end() ? list.begin() : it + 1, h);
}
} // namespace

void link(Window& child, Window& parent, HWND behind) {
    child.parent = parent.handle;
    insert(parent.children, child.handle, behind);
}

void unlink(Window& w) {
    if (Window* parent = find(w.parent))
        std::erase(parent->children, w.handle);
}

// Every refusal comes before the list is touched, so a failed call leaves the z-order as it was.
bool restack(Window& w, HWND behind) {
    Window* parent = find(w.parent);
    if (!parent || behind == w.handle)
        return false;
    auto& list = parent->children;
    if (!is_z_constant(behind) && std::find(list.begin(), list.end(), behind) == list.end())
        return false;
    // The old entry goes first, or the window would be listed twice.
    std::erase(list, w.handle);
    insert(list, w.handle, behind);
    return true;
}

void register_top_level(Window& w) {
    Host& host = sys().host();
    host.window_created(w.handle, desktop_rect(w));
    tell_host_role(w);
    if (!w.text.empty())
        host.window_title(w.handle, w.text);
    if (w.visible_flag())
        host.window_shown(w.handle, Visibility::Shown);
    // The order is told last, once the host knows the window.
    tell_host_order();
}

void unregister_top_level(Window& w) {
    sys().host().window_destroyed(w.handle);
    tell_host_order();
}

} // namespace pm::wm
