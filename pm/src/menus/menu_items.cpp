// A menu's items: the parts of their texts and the search by id through submenus.
#include "menus/menu_state.h"

#include "pm/pmmenu.h"
#include "text/mnemonic.h"

namespace pm::menus {

MenuState* menu_state(HWND menu) {
    return control_state_as<MenuState>(menu);
}

std::string item_label(const MenuItem& item) {
    return item.text.substr(0, item.text.find(MENU_ACCEL_SEPARATOR));
}

std::string item_accelerator(const MenuItem& item) {
    const std::size_t at = item.text.find(MENU_ACCEL_SEPARATOR);
    // Without a separator, at + 1 would wrap to 0 and give the whole text, so that case is
    // answered first.
    return at == std::string::npos ? std::string() : item.text.substr(at + 1);
}

// Reads the label alone, so a marker in the accelerator text is not taken for the mnemonic.
char32_t item_mnemonic(const MenuItem& item) {
    return parse_mnemonic(item_label(item)).key;
}

bool is_selectable(const MenuItem& item) {
    return !(item.style & (MIS_SEPARATOR | MIS_STATIC));
}

bool is_choosable(const MenuItem& item) {
    return is_selectable(item) && !(item.attributes & MIA_DISABLED) && !(item.style & MIS_SUBMENU);
}

// Looks through this whole menu before going down, so on duplicate ids the item here beats one in
// a submenu. Submenus follow depth first, in item order, and the result names the menu that really
// holds the item.
FoundItem find_item(HWND menu, USHORT id, Search search) {
    MenuState* s = menu_state(menu);
    if (!s)
        return {};
    for (std::size_t i = 0; i < s->items.size(); ++i)
        if (s->items[i].id == id)
            return {menu, s, int(i)};
    if (search == Search::ThisMenu)
        return {};
    for (const MenuItem& item : s->items)
        if (item.submenu)
            if (FoundItem found = find_item(item.submenu, id, search))
                return found;
    return {};
}

} // namespace pm::menus
