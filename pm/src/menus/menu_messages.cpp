// The MM_ messages of a menu window: items inserted, deleted, queried and changed, found by id
// in the menu or, with the include-submenus flag, in its submenus too.
#include "menus/menu_messages.h"

#include "menus/menu_create.h"
#include "menus/menu_paint.h"
#include "pm/pmmenu.h"

#include <algorithm>
#include <cstring>

namespace pm::menus {

namespace {

USHORT id_in(MPARAM mp1) {
    return static_cast<USHORT>(SHORT1FROMMP(mp1));
}

Search search_in(MPARAM mp1) {
    return SHORT2FROMMP(mp1) ? Search::WithSubmenus : Search::ThisMenu;
}

FoundItem item_named(HWND menu, MPARAM mp1) {
    return find_item(menu, id_in(mp1), search_in(mp1));
}

// The item may lie in a submenu, so the window redrawn is the one that holds it, not the one that
// got the message.
void redraw(const FoundItem& found) {
    invalidate_item(found.menu, *found.state, found.index);
}

} // namespace

MRESULT menu_insert_item(HWND menu, MenuState& s, const MENUITEM* item, PCSZ text) {
    if (!item)
        return MRFROMSHORT(MIT_ERROR);
    return MRFROMSHORT(SHORT(insert_item(s, menu, *item, text)));
}

// The count returned is that of the menu that got the message: deleting from a submenu leaves it
// as it was, and so does an id that is not found.
MRESULT menu_delete_item(HWND menu, MenuState& s, MPARAM mp1) {
    if (const FoundItem found = item_named(menu, mp1)) {
        delete_item(*found.state, found.index);
        WinInvalidateRect(found.menu, nullptr, FALSE);
    }
    return MRFROMSHORT(SHORT(s.items.size()));
}

// The position written to out counts within the menu that holds the item, which may be a submenu.
MRESULT menu_query_item(HWND menu, MPARAM mp1, MENUITEM* out) {
    const FoundItem found = item_named(menu, mp1);
    if (!found || !out)
        return MRFROMLONG(FALSE);
    const MenuItem& item = found.item();
    *out = {SHORT(found.index), item.style, item.attributes, item.id, item.submenu, item.handle};
    return MRFROMLONG(TRUE);
}

MRESULT menu_set_item_attr(HWND menu, MPARAM mp1, MPARAM mp2) {
    const FoundItem found = item_named(menu, mp1);
    if (!found)
        return MRFROMLONG(FALSE);
    const auto mask = static_cast<USHORT>(SHORT1FROMMP(mp2));
    const auto values = static_cast<USHORT>(SHORT2FROMMP(mp2));
    MenuItem& item = found.item();
    const USHORT before = item.attributes;
    // Bits outside the mask keep their value, and stray bits in values are dropped: 0x0005 with
    // mask 0x0004 and values 0x0002 gives 0x0001.
    item.attributes = USHORT((before & ~mask) | (values & mask));
    // Setting attributes to what they already are costs no repaint.
    if (item.attributes != before) {
        item_changed(*found.state);
        redraw(found);
    }
    return MRFROMLONG(TRUE);
}

// A result of 0 means either that none of the masked bits is set or that there is no such item.
MRESULT menu_query_item_attr(HWND menu, MPARAM mp1, MPARAM mp2) {
    const FoundItem found = item_named(menu, mp1);
    const auto mask = static_cast<USHORT>(SHORT1FROMMP(mp2));
    return MRFROMSHORT(found ? SHORT(found.item().attributes & mask) : 0);
}

MRESULT menu_set_item_text(HWND menu, MPARAM mp1, PCSZ text) {
    const FoundItem found = item_named(menu, mp1);
    if (!found)
        return MRFROMLONG(FALSE);
    // A std::string cannot be assigned from a null pointer, so null becomes the empty text.
    found.item().text = text ? text : "";
    item_changed(*found.state);
    // A pull-down is as wide as its widest text, so a new text can change the layout of the
    // others; the whole window is repainted, not just the item.
    WinInvalidateRect(found.menu, nullptr, FALSE);
    return MRFROMLONG(TRUE);
}

// mp1 = (id, buffer size); the text is cut to fit with its zero; returns the bytes copied.
MRESULT menu_query_item_text(HWND menu, MPARAM mp1, PSZ buffer) {
    // The upper half of mp1 holds the buffer size here, leaving no place for the include-submenus
    // flag, so submenus are always searched.
    const FoundItem found = find_item(menu, id_in(mp1), Search::WithSubmenus);
    const auto room = static_cast<std::size_t>(static_cast<USHORT>(SHORT2FROMMP(mp1)));
    // A size of 0 must be refused before room - 1 is taken, which would wrap to a huge count.
    if (!found || !buffer || room == 0)
        return MRFROMSHORT(0);
    const std::string& text = found.item().text;
    // One byte is kept for the zero: a buffer of 5 gets "Exit" from "Exit all", and 4 is returned.
    const std::size_t n = std::min(text.size(), room - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return MRFROMSHORT(SHORT(n));
}

// The length leaves out the closing zero, so a buffer for the full text needs one byte more. Any
// accelerator part counts too.
MRESULT menu_query_item_text_length(HWND menu, MPARAM mp1) {
    const FoundItem found = find_item(menu, id_in(mp1), Search::WithSubmenus);
    return MRFROMSHORT(found ? SHORT(found.item().text.size()) : 0);
}

MRESULT menu_item_position_from_id(HWND menu, MPARAM mp1) {
    const FoundItem found = item_named(menu, mp1);
    return MRFROMSHORT(found ? SHORT(found.index) : MIT_NONE);
}

MRESULT menu_item_id_from_position(const MenuState& s, MPARAM mp1) {
    const SHORT position = SHORT1FROMMP(mp1);
    if (position < 0 || std::size_t(position) >= s.items.size())
        return MRFROMSHORT(MIT_ERROR);
    return MRFROMSHORT(SHORT(s.items[std::size_t(position)].id));
}

MRESULT menu_is_item_valid(HWND menu, MPARAM mp1) {
    const FoundItem found = item_named(menu, mp1);
    return MRFROMLONG(found && !(found.item().attributes & MIA_DISABLED) ? TRUE : FALSE);
}

MRESULT menu_query_item_rect(HWND menu, MPARAM mp1, RECTL* out) {
    const FoundItem found = item_named(menu, mp1);
    if (!found || !out)
        return MRFROMLONG(FALSE);
    // The layout has one rectangle per item in the same order, so the item's index picks its own.
    // The coordinates belong to the menu that holds the item.
    const Rect r = measure_menu(found.menu, *found.state).items[std::size_t(found.index)];
    *out = {r.x0, r.y0, r.x1, r.y1};
    return MRFROMLONG(TRUE);
}

// The selected item of this menu or, with the include-submenus flag, of the deepest open
// submenu below it.
MRESULT menu_query_sel_item_id(const MenuState& s, MPARAM mp1) {
    if (s.selected < 0)
        return MRFROMSHORT(MIT_NONE);
    const MenuItem& item = s.items[std::size_t(s.selected)];
    // An open submenu with nothing selected does not count: the answer is then the item that opens
    // it.
    if (search_in(mp1) == Search::WithSubmenus && item.submenu)
        if (const MenuState* sub = menu_state(item.submenu); sub && sub->selected >= 0)
            return menu_query_sel_item_id(*sub, mp1);
    return MRFROMSHORT(SHORT(item.id));
}

// Outside menu mode: the highlight only (MIT_NONE clears it).
MRESULT menu_select_item(HWND menu, MenuState& s, MPARAM mp1, MPARAM) {
    // The id stays signed for the comparison with MIT_NONE and becomes unsigned only for the
    // search.
    const SHORT id = SHORT1FROMMP(mp1);
    int index = -1;
    if (id != MIT_NONE) {
        const FoundItem found = find_item(menu, USHORT(id), Search::ThisMenu);
        // Refusing here, before anything is changed, leaves the earlier highlight in place.
        if (!found || !is_selectable(found.item()))
            return MRFROMLONG(FALSE);
        index = found.index;
    }
    // Both the old and the new item need repainting, so the old one is marked before its index is
    // overwritten. Either index may be -1.
    invalidate_item(menu, s, s.selected);
    s.selected = index;
    invalidate_item(menu, s, index);
    // The owner hears of it after s.selected is set, so a query it makes while handling the
    // message sees the new selection. Clearing the highlight sends nothing.
    if (index >= 0)
        WinSendMsg(WinQueryWindow(menu, QW_OWNER), WM_MENUSELECT,
                   MPFROM2SHORT(s.items[std::size_t(index)].id, FALSE), MPFROMHWND(menu));
    return MRFROMLONG(TRUE);
}

} // namespace pm::menus
