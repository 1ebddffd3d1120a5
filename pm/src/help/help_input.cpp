// Keys, clicks, the scroll bar and the wheel in the help window.
#include "help/help_instance.h"
#include "help/help_window.h"
#include "pm/pmwin.h"

#include <algorithm>

namespace pm::help {

namespace {

// Decides what the Up and Down keys do: in a list they move the focus, in a panel they scroll the
// text.
bool in_list_view(const HelpWindow& w) {
    return w.nav.place().view != View::Panel;
}

// When follow_focus returns false nothing has changed, and the window is not refreshed.
void follow(HWND client, HelpWindow& w) {
    if (w.nav.follow_focus())
        refresh(client, w, true);
}

void move_focus(HWND client, HelpWindow& w, int step) {
    w.nav.move_focus(step);
    refresh(client, w, false);
}

// No limit is applied here: with scroll at 10, a step of -16 passes -6 on to scroll_to.
void scroll_by(HWND client, HelpWindow& w, int pixels) {
    scroll_to(client, w, w.scroll + pixels);
}

// One line less than the body's height, so that a line of the old page stays in view, but never
// less than one line. With lines of 16, a body of 200 gives 184 and a body of 20 gives 16.
int page(HWND client, const HelpWindow& w) {
    return std::max(list_line_height(client), body_top(client, w) - list_line_height(client));
}

// Letters are tested in both cases because Shift or Caps Lock changes the character. False tells
// the caller that the key was not used.
bool on_alt_key(HWND client, HelpWindow& w, USHORT vk, USHORT ch) {
    if (vk == VK_LEFT)
        press_button(client, w, Button::Back);
    else if (vk == VK_RIGHT)
        press_button(client, w, Button::Forward);
    else if (ch == 'c' || ch == 'C')
        press_button(client, w, Button::Contents);
    else if (ch == 'i' || ch == 'I')
        press_button(client, w, Button::Index);
    else if (ch == 's' || ch == 'S')
        press_button(client, w, Button::Search);
    else
        return false;
    return true;
}

bool on_virtual_key(HWND client, HelpWindow& w, USHORT vk, bool shift) {
    const int line = list_line_height(client);
    switch (vk) {
    case VK_TAB: move_focus(client, w, shift ? -1 : +1); return true;
    case VK_BACKTAB: move_focus(client, w, -1); return true;
    case VK_NEWLINE:
    case VK_ENTER: follow(client, w); return true;
    case VK_BACKSPACE: press_button(client, w, Button::Back); return true;
    // This closes the help window, so nothing after it may use `w`.
    case VK_ESC: dismiss_help(w.instance); return true;
    case VK_UP:
        in_list_view(w) ? move_focus(client, w, -1) : scroll_by(client, w, -line);
        return true;
    case VK_DOWN:
        in_list_view(w) ? move_focus(client, w, +1) : scroll_by(client, w, line);
        return true;
    case VK_PAGEUP: scroll_by(client, w, -page(client, w)); return true;
    case VK_PAGEDOWN: scroll_by(client, w, page(client, w)); return true;
    case VK_HOME: scroll_to(client, w, 0); return true;
    case VK_END: scroll_to(client, w, content_height(client, w)); return true;
    }
    return false;
}

} // namespace

// Also called by the input field's procedure for the keys that it leaves to the window.
MRESULT help_on_char(HWND client, HelpWindow& w, MPARAM mp1, MPARAM mp2) {
    const USHORT fs = CHARMSG_FS(mp1);
    // Without this each key would act twice, on press and on release.
    if (fs & KC_KEYUP)
        return MRFROMLONG(FALSE);
    // Each value counts only when its flag is set; 0 stands for none and matches no key below.
    const USHORT vk = (fs & KC_VIRTUALKEY) ? CHARMSG_VKEY(mp2) : 0;
    const USHORT ch = (fs & KC_CHAR) ? CHARMSG_CHR(mp2) : 0;
    // Alt combinations end here, so Alt+Up does not scroll as plain Up does.
    if (fs & KC_ALT)
        return MRFROMLONG(on_alt_key(client, w, vk, ch) ? TRUE : FALSE);
    if (vk && on_virtual_key(client, w, vk, (fs & KC_SHIFT) != 0))
        return MRFROMLONG(TRUE);
    return MRFROMLONG(FALSE);
}

MRESULT help_on_click(HWND client, HelpWindow& w, MPARAM mp1, Click click) {
    WinSetFocus(HWND_DESKTOP, keyboard_home(client, w));
    const POINTL pt{SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)};
    // Only a single click looks for a target. The second press of a double click thus cannot
    // follow a link that the first one brought under the pointer.
    const int target = click == Click::Single ? target_at(client, w, pt) : -1;
    if (target >= 0) {
        w.nav.set_focus(target);
        follow(client, w);
    }
    return MRFROMLONG(TRUE);
}

MRESULT help_on_vscroll(HWND client, HelpWindow& w, MPARAM mp2) {
    const int line = list_line_height(client);
    switch (SHORT2FROMMP(mp2)) {
    case SB_LINEUP: scroll_by(client, w, -line); break;
    case SB_LINEDOWN: scroll_by(client, w, line); break;
    case SB_PAGEUP: scroll_by(client, w, -page(client, w)); break;
    case SB_PAGEDOWN: scroll_by(client, w, page(client, w)); break;
    case SB_SLIDERTRACK:
    // The message carries the slider position in 16 bits, so it counts in scroll units: position
    // 100 with a unit of 4 means pixel 400.
    case SB_SLIDERPOSITION: scroll_to(client, w, SHORT1FROMMP(mp2) * scroll_unit(client, w)); break;
    }
    return nullptr;
}

MRESULT help_on_wheel(HWND client, HelpWindow& w, MPARAM mp2) {
    // A positive turn scrolls towards the top, three lines per count: 1 with lines of 16 gives
    // -48.
    scroll_by(client, w, -3 * SHORT1FROMMP(mp2) * list_line_height(client));
    return MRFROMLONG(TRUE);
}

} // namespace pm::help
