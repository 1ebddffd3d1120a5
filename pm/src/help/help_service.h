// The help manager as a service of the window system: its classes, its F1 filter at the
// pre-dispatch point, and the state that outlives single instances (the frames it watches,
// with the procedures it subclassed and the menu item selected in each).
#pragma once

#include "core/service.h"
#include "pm/pmtypes.h"

#include <map>

namespace pm {
class Core;
}

namespace pm::help {

class HelpService : public Service {
public:
    // Registers the instance and help window classes and adds the F1 filter.
    explicit HelpService(Core& core);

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

// The running window system's help service.
HelpService& help_service();

} // namespace pm::help
