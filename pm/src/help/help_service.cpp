// The help service's state: watched windows and their selected menu items.
#include "help/help_service.h"

#include "pm/pmwin.h"

#include <memory>

namespace pm::help {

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

namespace {

constexpr PCSZ kServiceClass = "#HelpService";

MRESULT EXPENTRY service_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace

HelpService& help_service() {
    // The state lives on an object window of the running window system, so that it ends
    // with that system and a new one starts without it.
    for (HWND w = WinQueryWindow(HWND_OBJECT, QW_TOP); w != NULLHANDLE;
         w = WinQueryWindow(w, QW_NEXT))
        if (HelpService* service = control_state_as<HelpService>(w))
            return *service;
    WinRegisterClass(NULLHANDLE, kServiceClass, service_proc, 0, 0);
    const HWND hwnd = WinCreateWindow(HWND_OBJECT, kServiceClass, nullptr, 0, 0, 0, 0, 0,
                                      NULLHANDLE, HWND_BOTTOM, 0, nullptr, nullptr);
    auto service = std::make_unique<HelpService>();
    HelpService& ref = *service;
    set_control_state(hwnd, std::move(service));
    return ref;
}

} // namespace pm::help
