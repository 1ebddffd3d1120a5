// Menu mode: the open menus, their selections, opening and closing submenus, choosing an
// item, and the start and the end of the mode.
#include "menus/menu_mode.h"

#include "menus/menu_paint.h"
#include "menus/menu_placement.h"
#include "menus/menu_service.h"
#include "menus/menu_state.h"
#include "pm/pmmenu.h"
#include "text/ascii.h"

namespace pm::menus {

namespace {

// Runs menu mode from start_menu_mode, which creates the window that holds the focus and the
// capture, to finish, which destroys it. The state is the chain m.open: the root first, then each
// open submenu, belonging to the selected item of the menu before it. Key and pointer handlers
// change that chain through close_after, set_selected and open_selected, and choose either opens a
// submenu or ends the mode with a command. Because finish destroys the window and `m` with it,
// callers must return without reading `m` again.
MenuMode* mode_of(HWND tracker) {
    return control_state_as<MenuMode>(tracker);
}

USHORT id_of(HWND menu) {
    return WinQueryWindowUShort(menu, QWS_ID);
}

// Messages for submenus also go straight to the owner named in the request, with the menu
// concerned in mp2. They are sent, so the owner's handler runs before the caller goes on.
void tell_owner(const MenuMode& m, ULONG msg, MPARAM mp1, HWND menu) {
    WinSendMsg(m.request.owner, msg, mp1, MPFROMHWND(menu));
}

bool root_is_bar(const MenuMode& m) {
    return !m.request.popup && is_action_bar(m.request.root);
}

// Returning early when nothing changes keeps pointer moves within one item from redrawing it and
// sending WM_MENUSELECT again.
void set_selected(const MenuMode& m, HWND menu, int index) {
    MenuState* s = menu_state(menu);
    if (!s || s->selected == index)
        return;
    invalidate_item(menu, *s, s->selected);
    s->selected = index;
    invalidate_item(menu, *s, index);
    if (index >= 0)
        tell_owner(m, WM_MENUSELECT, MPFROM2SHORT(s->items[std::size_t(index)].id, FALSE), menu);
}

// Closes the menus deeper than `level`.
void close_after(MenuMode& m, std::size_t level) {
    // Works from the deepest menu up: with three open, level 0 closes the third and then the
    // second. The root stays for any level. Each menu leaves the chain before the owner hears
    // WM_MENUEND.
    while (m.open.size() > level + 1) {
        const HWND menu = m.open.back();
        m.open.pop_back();
        WinShowWindow(menu, FALSE);
        if (MenuState* s = menu_state(menu)) {
            s->selected = -1;
            s->tracker = NULLHANDLE;
        }
        tell_owner(m, WM_MENUEND, MPFROMSHORT(SHORT(id_of(menu))), menu);
    }
}

// The first (step 1) or last (step -1) selectable item from `from` on, round the end; -1
// when the menu has none.
int next_selectable(const MenuState& s, int from, int step) {
    const int n = int(s.items.size());
    for (int k = 0; k < n; ++k) {
        // In C++ % keeps the sign, hence the second one: from = -1 with 5 items gives (-1 + 5) % 5
        // = 4, the last. Each item is tried once, so a menu of separators ends the loop, and an
        // empty one never divides by zero.
        const int i = ((from + step * k) % n + n) % n;
        if (is_selectable(s.items[std::size_t(i)]))
            return i;
    }
    return -1;
}

Rect where_submenu_opens(const MenuMode& m, std::size_t level, Size size) {
    const HWND menu = m.open[level];
    const MenuState& s = *menu_state(menu);
    const Rect box = desktop_rect(menu);
    const MenuLayout layout = measure_menu(menu, s);
    Rect item = layout.items[std::size_t(s.selected)];
    // The layout is relative to the menu window; adding the window's origin gives the desktop
    // coordinates that placement works in.
    item = {item.x0 + box.x0, item.y0 + box.y0, item.x1 + box.x0, item.y1 + box.y0};
    if (level == 0 && root_is_bar(m))
        return place_pull_down(item, size, screen_size());
    return place_cascade(box, item, size, screen_size());
}

// Shows the submenu of the selected item of open[level], when it has one that is not open;
// opened from the keyboard, with its first item selected.
void open_selected(MenuMode& m, std::size_t level, Entry by) {
    close_after(m, level);
    const MenuState* s = menu_state(m.open[level]);
    if (!s || s->selected < 0)
        return;
    const MenuItem& item = s->items[std::size_t(s->selected)];
    if (!item.submenu || (item.attributes & MIA_DISABLED))
        return;
    const HWND submenu = item.submenu;
    MenuState* sub = menu_state(submenu);
    if (!sub)
        return;
    tell_owner(m, WM_INITMENU, MPFROMSHORT(SHORT(item.id)), submenu);
    sub->tracker = menu_state(m.request.root)->tracker;
    sub->selected = -1;
    const MenuLayout layout = measure_menu(submenu, *sub);
    const Rect r = where_submenu_opens(m, level, layout.size);
    WinSetWindowPos(submenu, HWND_TOP, r.x0, r.y0, r.width(), r.height(),
                    SWP_MOVE | SWP_SIZE | SWP_SHOW | SWP_ZORDER);
    m.open.push_back(submenu);
    if (by == Entry::Keyboard)
        set_selected(m, submenu, next_selectable(*sub, 0, 1));
}

struct Hit {
    int level = -1; // the open menu under the point, deepest first; -1 for none
    int index = -1; // the item there, or -1
};

Hit hit_test(const MenuMode& m, Point p) {
    // The deepest menu is asked first because it was put on top and may overlap the ones before
    // it.
    for (int level = int(m.open.size()) - 1; level >= 0; --level) {
        const HWND menu = m.open[std::size_t(level)];
        const Rect box = desktop_rect(menu);
        if (!box.contains(p))
            continue;
        const MenuState* s = menu_state(menu);
        const MenuLayout layout = measure_menu(menu, *s);
        // On a menu's border the level is set but the index is -1, which callers treat differently
        // from a point outside the menus.
        return {level, item_at(layout, {p.x - box.x0, p.y - box.y0})};
    }
    return {};
}

struct Choice {
    HWND owner = NULLHANDLE;
    ULONG msg = 0;
    USHORT id = 0;
    Entry by = Entry::Keyboard; // the command's source: the pointer or a key
};

// Ends the mode; the command (if any) goes to the owner once everything is closed.
void finish(HWND tracker, MenuMode& m, Focus focus, Choice choice = {}) {
    if (m.ending)
        return;
    m.ending = true;
    close_after(m, 0);
    const HWND root = m.request.root;
    set_selected(m, root, -1);
    if (MenuState* s = menu_state(root))
        s->tracker = NULLHANDLE;
    if (m.request.popup)
        WinShowWindow(root, FALSE);
    tell_owner(m, WM_MENUEND, MPFROMSHORT(SHORT(id_of(root))), root);
    if (menu_service().mode == tracker)
        menu_service().mode = NULLHANDLE;
    if (WinQueryCapture(HWND_DESKTOP) == tracker)
        WinSetCapture(HWND_DESKTOP, NULLHANDLE);
    const HWND focus_before = m.focus_before;
    // The state goes with the window: nothing of `m` is read after this.
    if (focus == Focus::Restore && WinIsWindow(NULLHANDLE, focus_before) &&
        WinQueryFocus(HWND_DESKTOP) == tracker)
        WinSetFocus(HWND_DESKTOP, focus_before);
    WinDestroyWindow(tracker);
    if (choice.msg)
        WinPostMsg(choice.owner, choice.msg, MPFROMSHORT(SHORT(choice.id)),
                   MPFROM2SHORT(CMDSRC_MENU, choice.by == Entry::Mouse ? TRUE : FALSE));
}

void choose(HWND tracker, MenuMode& m, std::size_t level, Entry by) {
    const HWND menu = m.open[level];
    const MenuState* s = menu_state(menu);
    if (!s || s->selected < 0)
        return;
    const MenuItem& item = s->items[std::size_t(s->selected)];
    if (item.submenu) {
        open_selected(m, level, by);
        return;
    }
    if (!is_choosable(item))
        return;
    tell_owner(m, WM_MENUSELECT, MPFROM2SHORT(item.id, TRUE), menu);
    const Choice choice{m.request.owner, item.style & MIS_SYSCOMMAND ? WM_SYSCOMMAND : WM_COMMAND,
                        item.id, by};
    finish(tracker, m, Focus::Restore, choice);
}

// Back one level: a submenu closes; at the root the mode ends.
void back(HWND tracker, MenuMode& m) {
    if (m.open.size() > 1)
        close_after(m, m.open.size() - 2);
    else
        finish(tracker, m, Focus::Restore);
}

// Left or right along the action bar (step -1 or 1), opening the next title's pull-down
// when one was open.
void along_bar(MenuMode& m, int step) {
    const HWND bar = m.request.root;
    const MenuState* s = menu_state(bar);
    const bool was_open = m.open.size() > 1;
    close_after(m, 0);
    set_selected(m, bar, next_selectable(*s, s->selected + step, step));
    if (was_open)
        open_selected(m, 0, Entry::Keyboard);
}

void key_left(HWND tracker, MenuMode& m) {
    const std::size_t deepest = m.open.size() - 1;
    // On the bar or in its first pull-down Left changes the title; in a deeper cascade it closes
    // one level. At the root of a pop-up it does nothing.
    if (root_is_bar(m) && deepest <= 1)
        along_bar(m, -1);
    else if (deepest > 0)
        back(tracker, m);
}

void key_right(MenuMode& m) {
    const std::size_t deepest = m.open.size() - 1;
    const MenuState* s = menu_state(m.open[deepest]);
    const bool cascades = deepest > 0 || !root_is_bar(m);
    if (cascades && s->selected >= 0 && s->items[std::size_t(s->selected)].submenu)
        open_selected(m, deepest, Entry::Keyboard);
    else if (root_is_bar(m))
        along_bar(m, 1);
}

void key_up_down(MenuMode& m, int step) {
    const std::size_t deepest = m.open.size() - 1;
    if (deepest == 0 && root_is_bar(m)) {
        open_selected(m, 0, Entry::Keyboard);
        return;
    }
    const HWND menu = m.open[deepest];
    const MenuState* s = menu_state(menu);
    const int from = s->selected < 0 ? (step > 0 ? 0 : -1) : s->selected + step;
    set_selected(m, menu, next_selectable(*s, from, step));
}

void key_home_end(MenuMode& m, int step) {
    const HWND menu = m.open.back();
    const MenuState* s = menu_state(menu);
    set_selected(m, menu, next_selectable(*s, step > 0 ? 0 : -1, step));
}

void key_mnemonic(HWND tracker, MenuMode& m, USHORT character) {
    if (character == 0 || character > 0x7F)
        return;
    const char32_t c = lower_ascii(char32_t{character});
    const std::size_t deepest = m.open.size() - 1;
    const HWND menu = m.open[deepest];
    const MenuState* s = menu_state(menu);
    for (std::size_t i = 0; i < s->items.size(); ++i) {
        if (item_mnemonic(s->items[i]) != c || !is_selectable(s->items[i]))
            continue;
        set_selected(m, menu, int(i));
        choose(tracker, m, deepest, Entry::Keyboard);
        return;
    }
}

// Buttons count from 1, so button 1 tests PU_MOUSEBUTTON1 itself and button 2 the next higher bit.
bool button_works(const MenuMode& m, int button) {
    return (m.request.buttons & (PU_MOUSEBUTTON1 << (button - 1))) != 0;
}

// The right-button press that ended menu mode outside the menus still asks the window under
// it for its context menu: the button's release, which would have asked, went to menu mode.
void ask_for_context_menu(Point p) {
    POINTL at{p.x, p.y};
    const HWND under = WinWindowFromPoint(HWND_DESKTOP, &at, TRUE);
    if (!under || under == WinQueryDesktopWindow(NULLHANDLE, 0))
        return;
    // WM_CONTEXTMENU is given the point in the window's own coordinates, so the desktop point is
    // mapped first.
    WinMapWindowPoints(HWND_DESKTOP, under, &at, 1);
    WinPostMsg(under, WM_CONTEXTMENU, MPFROM2SHORT(SHORT(at.x), SHORT(at.y)),
               MPFROM2SHORT(0, TRUE));
}

} // namespace

ModeRequest action_bar_request(HWND bar, Entry entry) {
    ModeRequest request;
    request.root = bar;
    request.owner = WinQueryWindow(bar, QW_OWNER);
    request.entry = entry;
    request.buttons = PU_MOUSEBUTTON1;
    return request;
}

HWND start_menu_mode(const ModeRequest& request) {
    // menu_service() holds a single mode, so an earlier one must end before its place is taken,
    // and its focus is restored before the new mode records the focus.
    end_current_menu_mode();
    MenuState* root = menu_state(request.root);
    if (!root)
        return NULLHANDLE;
    // The mode's window lives in the owner's top-level window (the root's for an action
    // bar), so that taking the focus for the menus leaves that window active.
    HWND top = request.popup ? request.owner : request.root;
    while (top && WinQueryWindow(top, QW_PARENT) != WinQueryDesktopWindow(NULLHANDLE, 0))
        top = WinQueryWindow(top, QW_PARENT);
    const HWND tracker = WinCreateWindow(top ? top : request.root, kTrackerClass, nullptr, 0, 0, 0,
                                         0, 0, request.owner, HWND_BOTTOM, 0, nullptr, nullptr);
    auto state = std::make_unique<MenuMode>();
    // Moving the unique_ptr does not move the object, so this reference stays good for as long as
    // the window keeps the state.
    MenuMode& m = *state;
    if (!tracker || !set_control_state(tracker, std::move(state)))
        return NULLHANDLE;
    m.request = request;
    m.open = {request.root};
    m.button_down = request.button_down;
    // Must come before WinSetFocus below, or the mode's own window would be recorded.
    m.focus_before = WinQueryFocus(HWND_DESKTOP);
    m.started = WinGetCurrentTime(WinQueryAnchorBlock(tracker));
    root->tracker = tracker;
    root->selected = -1;
    // Set before the owner hears WM_INITMENU: from here on translate_before_dispatch leaves keys
    // to the mode.
    menu_service().mode = tracker;
    tell_owner(m, WM_INITMENU, MPFROMSHORT(SHORT(id_of(request.root))), request.root);
    WinSetFocus(HWND_DESKTOP, tracker);
    WinSetCapture(HWND_DESKTOP, tracker);
    // Entry by pointer, or into a pop-up, starts with nothing selected.
    if (request.entry == Entry::Keyboard && root_is_bar(m))
        set_selected(m, request.root, next_selectable(*root, 0, 1));
    return tracker;
}

void end_menu_mode(HWND tracker, Focus focus) {
    if (MenuMode* m = mode_of(tracker))
        finish(tracker, *m, focus);
}

void end_current_menu_mode() {
    if (const HWND tracker = menu_service().mode)
        end_menu_mode(tracker, Focus::Restore);
}

void mode_select_title(HWND, MenuMode& m, int index, Title title) {
    close_after(m, 0);
    set_selected(m, m.request.root, index);
    if (title == Title::Open)
        open_selected(m, 0, Entry::Keyboard);
}

void mode_on_key(HWND tracker, MenuMode& m, USHORT fs, USHORT character, USHORT vk) {
    const bool up = (fs & KC_KEYUP) != 0;
    if (vk == VK_ALT) {
        if (!up && !(fs & KC_PREVDOWN))
            m.alt_alone = true;
        else if (up && m.alt_alone)
            finish(tracker, m, Focus::Restore);
        return;
    }
    if (up)
        return;
    m.alt_alone = false;
    if (!m.request.keyboard && vk != VK_ESC)
        return;
    switch (vk) {
    case VK_ESC: back(tracker, m); return;
    case VK_F10: finish(tracker, m, Focus::Restore); return;
    case VK_LEFT: key_left(tracker, m); return;
    case VK_RIGHT: key_right(m); return;
    case VK_UP: key_up_down(m, -1); return;
    case VK_DOWN: key_up_down(m, 1); return;
    case VK_HOME: key_home_end(m, 1); return;
    case VK_END: key_home_end(m, -1); return;
    case VK_ENTER:
    case VK_NEWLINE: choose(tracker, m, m.open.size() - 1, Entry::Keyboard); return;
    default: break;
    }
    if (fs & KC_CHAR)
        key_mnemonic(tracker, m, character);
}

void mode_on_move(HWND, MenuMode& m, Point p) {
    const Hit hit = hit_test(m, p);
    if (hit.level < 0 || hit.index < 0)
        return;
    const auto level = std::size_t(hit.level);
    const HWND menu = m.open[level];
    if (level == 0 && root_is_bar(m)) {
        if (!m.button_down && m.open.size() == 1)
            return;
        if (menu_state(menu)->selected != hit.index) {
            close_after(m, 0);
            set_selected(m, menu, hit.index);
            open_selected(m, 0, Entry::Mouse);
        }
        return;
    }
    if (m.button_down)
        m.dragged = true;
    if (menu_state(menu)->selected == hit.index && m.open.size() > level + 1)
        return;
    close_after(m, level);
    set_selected(m, menu, hit.index);
    open_selected(m, level, Entry::Mouse);
}

void mode_on_press(HWND tracker, MenuMode& m, int button, Point p) {
    const Hit hit = hit_test(m, p);
    if (hit.level < 0) {
        // A second press on the button that opened the menu closes it, and soon after the
        // first it is a double click of the button.
        const ULONG since = WinGetCurrentTime(WinQueryAnchorBlock(tracker)) - m.started;
        const bool twice = m.request.anchor_double_click && m.request.anchor.contains(p) &&
                           since <= ULONG(WinQuerySysValue(HWND_DESKTOP, SV_DBLCLKTIME));
        const Choice choice{m.request.owner, twice ? WM_SYSCOMMAND : 0U,
                            m.request.anchor_double_click, Entry::Mouse};
        finish(tracker, m, Focus::Restore, choice);
        if (button == 2)
            ask_for_context_menu(p);
        return;
    }
    if (!button_works(m, button))
        return;
    m.button_down = true;
    m.dragged = false;
    const auto level = std::size_t(hit.level);
    const MenuState* s = menu_state(m.open[level]);
    m.close_on_release =
        level == 0 && root_is_bar(m) && hit.index == s->selected && m.open.size() > 1;
    if (!m.close_on_release && hit.index >= 0) {
        close_after(m, level);
        set_selected(m, m.open[level], hit.index);
        open_selected(m, level, Entry::Mouse);
    }
}

void mode_on_release(HWND tracker, MenuMode& m, int button, Point p) {
    if (!button_works(m, button))
        return;
    const bool was_down = m.button_down;
    const bool dragged = m.dragged;
    const bool close = m.close_on_release;
    m.button_down = false;
    m.dragged = false;
    m.close_on_release = false;
    const Hit hit = hit_test(m, p);
    if (hit.level < 0 || hit.index < 0) {
        if (was_down && dragged)
            finish(tracker, m, Focus::Restore);
        return;
    }
    const auto level = std::size_t(hit.level);
    if (level == 0 && root_is_bar(m)) {
        if (close)
            finish(tracker, m, Focus::Restore);
        return;
    }
    if (menu_state(m.open[level])->selected == hit.index)
        choose(tracker, m, level, Entry::Mouse);
}

} // namespace pm::menus
