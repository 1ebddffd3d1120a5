// What the host learns of a top-level frame: its icon, its task-list entry and the parts that
// move and size it.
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

void tell_host_frame_parts(HWND frame, const FrameState& s) {
    if (WinQueryWindow(frame, QW_PARENT) != WinQueryDesktopWindow(0, 0))
        return;
    FrameParts parts;
    parts.sizable = (s.flags & FCF_SIZEBORDER) != 0;
    TRACKINFO info{};
    if (WinSendMsg(frame, WM_QUERYTRACKINFO, MPFROMLONG(LONG(TF_MOVE)), &info)) {
        parts.min_size = {int(info.ptlMinTrackSize.x), int(info.ptlMinTrackSize.y)};
        parts.max_size = {int(info.ptlMaxTrackSize.x), int(info.ptlMaxTrackSize.y)};
    }
    if (!(WinQueryWindowULong(frame, QWL_STYLE) & (WS_MINIMIZED | WS_MAXIMIZED))) {
        SWP title{};
        if (const HWND bar = WinWindowFromID(frame, FID_TITLEBAR);
            bar && WinQueryWindowPos(bar, &title))
            parts.title_bar = Rect::from_size(title.x, title.y, title.cx, title.cy);
        if (parts.sizable)
            parts.sizing_border = frame_metrics(s.flags).border;
    }
    set_frame_parts(frame, parts);
}

} // namespace pm::controls
