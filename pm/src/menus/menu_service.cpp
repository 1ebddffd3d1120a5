// The menu service of the current System, made when first asked for.
#include "menus/menu_service.h"

#include "core/system.h"

#include <memory>

namespace pm::menus {

// Kept with the System it was made for: a new System starts with a new service.
MenuService& menu_service() {
    static const System* made_for = nullptr;
    static std::unique_ptr<MenuService> service;
    if (!service || made_for != System::current()) {
        service = std::make_unique<MenuService>();
        made_for = System::current();
    }
    return *service;
}

} // namespace pm::menus
