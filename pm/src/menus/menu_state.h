// The state of one menu window (WC_MENU): its items and what menu mode shows of it.
#pragma once

#include "base/geometry.h"
#include "core/control_state.h"
#include "pm/pmtypes.h"

#include <optional>
#include <string>
#include <vector>

namespace pm::menus {

struct MenuItem {
    USHORT id = 0;
    USHORT style = 0;          // MIS_ bits
    USHORT attributes = 0;     // MIA_ bits
    std::string text;          // as given: "~" marks the mnemonic, 0x08 starts the accelerator
    HWND submenu = NULLHANDLE; // a WC_MENU window of its own, destroyed with the item
    ULONG handle = 0;          // MENUITEM.hItem, the program's own value
};

// Where a pop-up that WinLoadMenu made came from, so that loading the same resource for the
// same owner again can retire it.
struct MenuOrigin {
    bool loaded = false; // made by WinLoadMenu as a pop-up
    HMODULE hmod = NULLHANDLE;
    ULONG id = 0;
};

// Where a menu's items lie (menu_layout.h makes it).
struct MenuLayout {
    Size size;               // a pull-down's window; for an action bar, the width it needs
    std::vector<Rect> items; // per item, window coordinates with y up
    int text_left = 0;       // where item texts start (pull-down)
    int accel_right = 0;     // where accelerator texts end, right-aligned (pull-down)
};

// measure_menu's last answer: kept while the items stay as they are, since menu mode asks for
// it at every pointer move and selection change and each answer measures every item's text.
struct KeptLayout {
    MenuLayout layout;
    LONG height = 0; // the window height an action bar's layout was made for
};

struct MenuState : ControlState {
    std::vector<MenuItem> items;
    int selected = -1;         // the highlighted item's index; -1 for none
    HWND tracker = NULLHANDLE; // the menu-mode window while this menu takes part in menu mode
    MenuOrigin origin;
    // None until measured, and again after any change of an item or the font (item_changed).
    mutable std::optional<KeptLayout> kept_layout;
};

// After an item was added, removed or given another text, style or attribute, or the menu
// another font.
inline void item_changed(MenuState& s) {
    s.kept_layout.reset();
}

MenuState* menu_state(HWND menu);

// The parts of an item's text: what the item shows and, behind the byte 0x08, the
// accelerator text it shows right-aligned.
std::string item_label(const MenuItem& item);
std::string item_accelerator(const MenuItem& item);
// The item's mnemonic letter, lower-cased (ASCII), or 0: the character after the first "~".
char32_t item_mnemonic(const MenuItem& item);
// Whether menu mode may highlight the item (separators and static items are passed over).
bool is_selectable(const MenuItem& item);
// Whether choosing the item does something (enabled, no separator, no submenu).
bool is_choosable(const MenuItem& item);

// Where an item was found: its menu and index there.
struct FoundItem {
    HWND menu = NULLHANDLE;
    MenuState* state = nullptr;
    int index = -1;
    MenuItem& item() const { return state->items[std::size_t(index)]; }
    explicit operator bool() const { return state != nullptr; }
};

enum class Search { ThisMenu, WithSubmenus };
// The first item with this id in `menu`, then (WithSubmenus) depth first in its submenus.
FoundItem find_item(HWND menu, USHORT id, Search search);

} // namespace pm::menus
