// What the host learns of a top-level frame: its icon and its task-list entry.
#include "controls/frame/frame_host.h"

#include "controls/frame/frame_icon.h"
#include "core/host_window.h"
#include "look/look.h"
#include "pm/pmframe.h"

namespace pm::controls {

namespace {

// The size a host shows a window's icon at in its task list and title.
constexpr int kHostIconSize = 32;

} // namespace

void tell_host_about_frame(HWND frame, const FrameState& s) {
    if (WinQueryWindow(frame, QW_PARENT) != WinQueryDesktopWindow(0, 0))
        return;
    if (s.flags & FCF_TASKLIST)
        set_task_list_entry(frame, TaskList::Listed);
    const PMPALETTEIMAGE* image = s.icon ? best_image(*s.icon, kHostIconSize) : nullptr;
    if (!image)
        return;
    const std::vector<std::uint32_t> pixels = image_pixels(*image, look::kFace);
    if (!pixels.empty())
        set_window_icon(frame, {pixels.data(), int(image->cx), int(image->cy), int(image->cx)});
}

} // namespace pm::controls
