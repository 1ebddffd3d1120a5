// What the desktop learns of a top-level window besides its place and pixels: its role, its
// task-list entry and its icon.
#include "core/host_window.h"

#include "core/wm.h"

namespace pm {

namespace {

Window* top_level_window(HWND hwnd) {
    if (!Core::current())
        return nullptr;
    Window* w = wm::find(hwnd);
    return w && wm::is_top_level(*w) ? w : nullptr;
}

} // namespace

bool set_window_role(HWND top_level, WindowRole role, HWND owner) {
    Window* w = top_level_window(top_level);
    if (!w)
        return false;
    w->role = role;
    w->role_owner = owner;
    wm::tell_host_role(*w);
    return true;
}

bool set_task_list_entry(HWND top_level, TaskList entry) {
    const Window* w = top_level_window(top_level);
    if (w)
        wm::sys().host().window_task_list(w->handle, entry);
    return w != nullptr;
}

bool set_window_icon(HWND top_level, PixelsView icon) {
    const Window* w = top_level_window(top_level);
    if (w)
        wm::sys().host().window_icon(w->handle, icon);
    return w != nullptr;
}

bool set_frame_parts(HWND top_level, const FrameParts& parts) {
    const Window* w = top_level_window(top_level);
    if (w)
        wm::sys().host().window_frame(w->handle, parts);
    return w != nullptr;
}

} // namespace pm
