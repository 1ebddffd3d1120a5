// The help service: installed with the window system, it registers the help classes and the
// F1 filter, and keeps the watched windows and their selected menu items.
#include "help/help_service.h"

#include "core/core.h"
#include "core/window_class.h"
#include "help/context_help.h"
#include "help/help_instance.h"
#include "help/help_window.h"
#include "pm/pmwin.h"

namespace pm::help {

HelpService::HelpService(Core& core) {
    core.classes().add(kHelpInstanceClass, help_instance_proc, 0, 0);
    core.classes().add(kHelpClientClass, help_client_proc, CS_SIZEREDRAW, 0);
    core.add_input_filter([](QMSG& qmsg) {
        return filter_help_key(qmsg) ? FilterOutcome::Consumed : FilterOutcome::Pass;
    });
}

PFNWP HelpService::original_proc(HWND hwnd) const {
    const auto it = originals_.find(hwnd);
    return it == originals_.end() ? nullptr : it->second;
}

void HelpService::remember(HWND hwnd, PFNWP original) {
    originals_[hwnd] = original;
}

void HelpService::forget(HWND hwnd) {
    originals_.erase(hwnd);
    menu_items_.erase(hwnd);
}

USHORT HelpService::menu_item(HWND frame) const {
    const auto it = menu_items_.find(frame);
    return it == menu_items_.end() ? 0 : it->second;
}

void HelpService::set_menu_item(HWND frame, USHORT item) {
    menu_items_[frame] = item;
}

HelpService& help_service() {
    return Core::current()->service<HelpService>();
}

} // namespace pm::help
