// The window record: everything the window manager keeps about one window.
#pragma once

#include "base/geometry.h"
#include "base/region.h"
#include "core/control_state.h"
#include "core/surface_slot.h"
#include "pm/pmwin.h"

#include <memory>
#include <string>
#include <vector>

namespace pm {

struct WindowClass;

// One presentation parameter set on a window itself (not inherited).
struct PresParam {
    ULONG id = 0;
    std::vector<BYTE> value;
};

enum class Lifecycle {
    Alive,
    Destroying, // inside WinDestroyWindow: still answers messages, refuses a second destroy
    Retired,    // destroyed: the handle no longer resolves, the record awaits collect()
};

// Fields are plain: the window manager's files keep the invariants documented here.
struct Window {
    HWND handle = NULLHANDLE;
    const WindowClass* window_class = nullptr; // classes live as long as the Core
    PFNWP proc = nullptr;                      // current procedure, after any subclassing
    HWND parent = NULLHANDLE;                  // NULLHANDLE only for the desktop and object windows
    HWND owner = NULLHANDLE;
    std::vector<HWND> children; // z-order, topmost first
    Rect rect;                  // in the parent's coordinates, y up; empty when cx or cy is 0
    Rect restore_rect;          // where SWP_RESTORE puts a minimized or maximized window
    ULONG style = 0;            // WS_ bits plus the class's bits
    USHORT id = 0;
    std::string text; // the text kept by the default WM_SETWINDOWPARAMS handling
    // QWL_USER (pointer-sized, offset 0) followed by the class's window data bytes.
    std::vector<BYTE> words;
    std::vector<PresParam> presparams;
    Region invalid; // window coordinates; what the next WM_PAINT must draw
    std::unique_ptr<ControlState> control;
    std::unique_ptr<SurfaceSlot> surface; // top-level windows only, made by the drawing code
    HWND last_focus = NULLHANDLE;         // top-level windows: focus to restore on activation
    // Top-level windows: what the desktop is told the window is, and whose it is (NULLHANDLE:
    // the window's owner); see set_window_role.
    WindowRole role = WindowRole::Normal;
    HWND role_owner = NULLHANDLE;
    Lifecycle life = Lifecycle::Alive;

    bool visible_flag() const { return (style & WS_VISIBLE) != 0; }
    bool enabled_flag() const { return (style & WS_DISABLED) == 0; }
    Size size() const { return {rect.width(), rect.height()}; }
};

} // namespace pm
