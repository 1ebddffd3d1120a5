// The keys a frame takes before its focus window: accelerators and the menus' keys.
#include "menus/frame_keys.h"

#include "menus/accel_match.h"
#include "menus/menu_mode.h"
#include "menus/menu_service.h"
#include "menus/menu_state.h"
#include "menus/system_menu.h"
#include "pm/pmframe.h"
#include "pm/pmmenu.h"
#include "text/ascii.h"

namespace pm::menus {

namespace {

// Changes the key in place into a command. The window changes too, because the key was addressed
// to the focus window and the command is for the frame.
void rewrite(QMSG& qmsg, HWND frame, ULONG msg, USHORT command) {
    qmsg.hwnd = frame;
    qmsg.msg = msg;
    qmsg.mp1 = MPFROMSHORT(SHORT(command));
    qmsg.mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
}

BOOL consumed(QMSG& qmsg) {
    qmsg.msg = WM_NULL;
    qmsg.mp1 = qmsg.mp2 = nullptr;
    return TRUE;
}

// Menu mode on the frame's action bar by keyboard, with title `index` (-1: the first)
// selected or opened.
bool start_on_bar(HWND frame, int index, Title title) {
    const HWND bar = WinWindowFromID(frame, FID_MENU);
    if (!menu_state(bar))
        return false;
    // No state behind the tracker means menu mode did not start; the false result tells the caller
    // to leave the key untaken.
    const HWND tracker = start_menu_mode(action_bar_request(bar, Entry::Keyboard));
    MenuMode* m = control_state_as<MenuMode>(tracker);
    if (m && index >= 0)
        mode_select_title(tracker, *m, index, title);
    return m != nullptr;
}

// The action-bar title whose mnemonic the stroke types, or -1.
int title_for(HWND frame, const CharMessage& k) {
    const MenuState* s = menu_state(WinWindowFromID(frame, FID_MENU));
    if (!s)
        return -1;
    // With Alt held a stroke may carry no character, so the scan code stands in: 0x21 is place 31
    // of the main block, 'f'.
    USHORT c = k.fs & KC_CHAR ? k.ch : 0;
    if (!c && (k.fs & KC_SCANCODE))
        c = USHORT(unmodified_character(k.scan));
    c = lower_ascii(c);
    // A zero c matches nothing, and only ASCII is compared. When two titles share a mnemonic, the
    // first wins.
    for (std::size_t i = 0; i < s->items.size(); ++i)
        if (c && c < 0x80 && item_mnemonic(s->items[i]) == c)
            return int(i);
    return -1;
}

constexpr USHORT kModifiers = KC_SHIFT | KC_CTRL | KC_ALT;

// Alt with these keys carries out the system menu's commands, as its items show.
struct SystemKey {
    USHORT vk;
    USHORT command;
};
constexpr SystemKey kSystemKeys[] = {
    {VK_F4, SC_CLOSE}, {VK_F5, SC_RESTORE},  {VK_F7, SC_MOVE},
    {VK_F8, SC_SIZE},  {VK_F9, SC_MINIMIZE}, {VK_F10, SC_MAXIMIZE},
};

BOOL system_keys(HWND frame, QMSG& qmsg, const CharMessage& k) {
    // The press and release of Alt come as separate messages, so the flag lives in the menu
    // service between calls.
    bool& alt_alone = menu_service().alt_alone;
    const bool up = k.fs & KC_KEYUP;
    const USHORT vk = k.fs & KC_VIRTUALKEY ? k.vk : 0;
    if (vk == VK_ALT) {
        // Auto-repeat of a held Alt must not arm the flag again after another key has cleared it.
        if (!up && !(k.fs & KC_PREVDOWN))
            alt_alone = true;
        if (up && alt_alone) {
            alt_alone = false;
            if (start_on_bar(frame, -1, Title::Select))
                return consumed(qmsg);
        }
        return FALSE;
    }
    if (up)
        return FALSE;
    alt_alone = false;
    const USHORT mods = k.fs & kModifiers;
    // Plain F10 has to come before the test for Alt, which would turn it away; Alt+F10 goes on to
    // the table and maximizes.
    if (vk == VK_F10 && mods == 0)
        return start_on_bar(frame, -1, Title::Select) ? consumed(qmsg) : FALSE;
    if (mods != KC_ALT)
        return FALSE;
    for (const SystemKey& key : kSystemKeys)
        if (vk == key.vk) {
            rewrite(qmsg, frame, WM_SYSCOMMAND, key.command);
            return TRUE;
        }
    if (vk == VK_SPACE || (k.fs & KC_CHAR && k.ch == ' '))
        return open_system_menu(frame) ? consumed(qmsg) : FALSE;
    if (const int title = title_for(frame, k); title >= 0)
        return start_on_bar(frame, title, Title::Open) ? consumed(qmsg) : FALSE;
    return FALSE;
}

} // namespace

// Accelerators get a press first, so a table can claim Alt+F4 or F10 ahead of the built-in keys.
// Releases skip the table but still reach system_keys, which acts on a lone Alt when it is let go.
BOOL frame_translate_keys(HWND frame, QMSG& qmsg) {
    if (qmsg.msg != WM_CHAR)
        return FALSE;
    const CharMessage k = CharMessage::from(qmsg.mp1, qmsg.mp2);
    if (!(k.fs & KC_KEYUP) &&
        WinTranslateAccel(WinQueryAnchorBlock(frame), frame, NULLHANDLE, &qmsg))
        return TRUE;
    return system_keys(frame, qmsg, k);
}

bool translate_before_dispatch(QMSG& qmsg) {
    if (qmsg.msg != WM_CHAR || menu_service().mode)
        return false;
    const HWND desktop = WinQueryDesktopWindow(NULLHANDLE, 0);
    // The window that takes the key rewrites qmsg, so the walk must stop there.
    for (HWND h = qmsg.hwnd; h && h != desktop; h = WinQueryWindow(h, QW_PARENT))
        if (WinSendMsg(h, WM_TRANSLATEACCEL, MPFROMP(&qmsg), nullptr))
            return true;
    return false;
}

} // namespace pm::menus
