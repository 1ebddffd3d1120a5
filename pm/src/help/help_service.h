// The help manager's state that outlives single instances: the frames it watches, with the
// procedures it subclassed and the menu item selected in each.
#pragma once

#include "core/control_state.h"
#include "pm/pmtypes.h"

#include <map>

namespace pm::help {

class HelpService : public ControlState {
public:
    // The procedure that the watch replaced on hwnd, or nullptr when hwnd is not watched.
    PFNWP original_proc(HWND hwnd) const;
    void remember(HWND hwnd, PFNWP original);
    // hwnd is gone: its procedure and menu item are forgotten.
    void forget(HWND hwnd);

    // The item selected in one of the frame's menus (0: none, or menu mode has ended).
    USHORT menu_item(HWND frame) const;
    void set_menu_item(HWND frame, USHORT item);

private:
    std::map<HWND, PFNWP> originals_;
    std::map<HWND, USHORT> menu_items_;
};

// The running window system's help service, made on first use. Called only while a window
// system runs (from window procedures and calls that have checked their windows).
HelpService& help_service();

} // namespace pm::help
