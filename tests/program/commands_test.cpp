// The client's commands through the real program: the keys of the accelerator table, the check
// marks each menu shows, the modal About box and font dialog, and the edit commands.
#include "program_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace corvane::test {
namespace {

// Scripted steps drive the running program with messages, posted commands and keys, then compare
// its globals, view text, clipboard and menus with expected values. Posted commands and keys are
// checked in the step after the one that issues them, while sent messages take effect at once and
// are checked in the same step. Two sets of helpers read menus: one refreshes and collects check
// marks, the other flattens a menu tree into rows that can be compared whole. Window handles, the
// current slot and the modes are globals of the program, so a step can set them directly.
class Commands : public ProgramTest {};

// The items of `menu` that carry a check mark, looked for in its submenus too.
std::vector<USHORT> checked(HWND menu, USHORT first, USHORT last) {
    std::vector<USHORT> out;
    // Both ends are included and ids come out in ascending order, which the expected lists rely
    // on. `last` must stay below 0xFFFF, or the 16-bit counter would wrap to 0 and the loop would
    // not end.
    for (USHORT id = first; id <= last; ++id)
        if (SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE),
                                    MPFROMSHORT(MIA_CHECKED))) &
            MIA_CHECKED)
            out.push_back(id);
    return out;
}

// Sends the client WM_INITMENU for submenu `id`, as happens when a menu is about to open, so that
// it sets the marks from its present state. The send returns only after the client has handled it;
// reading without it would show marks left from an earlier state.
std::vector<USHORT> marks_as_shown(HWND menu, USHORT id, USHORT first, USHORT last) {
    WinSendMsg(hwndClient, WM_INITMENU, MPFROMSHORT(id), MPFROMHWND(menu));
    return checked(menu, first, last);
}

TEST_F(Commands, EveryMenuChecksTheCurrentSlotModeAndWrap) {
    run({[&] {
        const HWND bar = WinWindowFromID(hwndFrame, FID_MENU);
        ASSERT_NE(bar, NULLHANDLE);
        const HWND slot_popup = WinLoadMenu(hwndClient, NULLHANDLE, IDM_SELECT_CLIPBOARD);
        const HWND mode_popup = WinLoadMenu(hwndClient, NULLHANDLE, IDM_MODE_MENU);
        for (ULONG slot = 0; slot < 10; ++slot) {
            ulClipCurrent = slot;
            // Slot 0's item comes after the other nine, so it cannot follow the formula: slot 3
            // gives IDM_CLIP_1 + 2, while slot 0 must be named by itself.
            const USHORT item = slot == 0 ? IDM_CLIP_0 : USHORT(IDM_CLIP_1 + slot - 1);
            // Comparing with a list of one also proves that the mark of the slot tried before has
            // gone.
            const std::vector<USHORT> one{item};
            EXPECT_EQ(marks_as_shown(bar, IDM_SELECT_CLIPBOARD, IDM_CLIP_1, IDM_CLIP_0), one);
            EXPECT_EQ(marks_as_shown(slot_popup, IDM_SELECT_CLIPBOARD, IDM_CLIP_1, IDM_CLIP_0),
                      one);
        }
        ulClipCurrent = 0;
        for (LONG update : {UPDATEMODE_USER, UPDATEMODE_AUTO}) {
            for (LONG mode = CLIPMODE_NORMAL; mode <= CLIPMODE_APPEND; ++mode) {
                lClipMode = mode;
                lUpdateMode = update;
                // The mode's item stands before the update item, matching the ascending order of
                // `checked`. Adding the mode to IDM_MODE_NORMAL needs the modes to count up from 0
                // in the order of their menu items.
                const std::vector<USHORT> expected{
                    USHORT(IDM_MODE_NORMAL + mode),
                    USHORT(update == UPDATEMODE_AUTO ? IDM_UPDATE_AUTO : IDM_UPDATE_USER)};
                EXPECT_EQ(marks_as_shown(bar, IDM_MODE_MENU, IDM_MODE_NORMAL, IDM_UPDATE_USER),
                          expected);
                EXPECT_EQ(
                    marks_as_shown(mode_popup, IDM_MODE_MENU, IDM_MODE_NORMAL, IDM_UPDATE_USER),
                    expected);
            }
        }
        // Wrap starts off, so the first command turns it on and the second off again. The view's
        // own state is read first, and the menu's mark has to follow it.
        for (int i = 0; i < 2; ++i) {
            WinSendMsg(hwndClient, WM_COMMAND, MPFROMSHORT(IDM_WRAP), 0);
            const BOOL wrap = LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_QUERYWRAP, 0, 0));
            EXPECT_EQ(wrap, i == 0 ? TRUE : FALSE);
            EXPECT_EQ(marks_as_shown(bar, IDM_OPTIONS_MENU, IDM_WRAP, IDM_WRAP).size(),
                      wrap ? 1u : 0u);
        }
    }});
}

// One menu item as the menu holds it: its id, its text (with the "~" of its mnemonic and, after
// the byte 0x08, its accelerator text), style, attributes, and its depth below the top.
struct MenuRow {
    int depth;
    USHORT id;
    std::string text;
    USHORT style;
    USHORT attributes;

    // Compares all the fields, so a row at the wrong depth or with another attribute fails even
    // when its text matches.
    bool operator==(const MenuRow&) const = default;
};

// Lets a failed comparison print readable rows: two spaces per level, and "|" for the unprintable
// byte 0x08. Style and attributes are in hex, and the stream is set back to decimal for whatever
// is printed next.
std::ostream& operator<<(std::ostream& os, const MenuRow& r) {
    std::string text = r.text;
    std::replace(text.begin(), text.end(), '\x08', '|');
    return os << std::string(2 * r.depth, ' ') << r.id << " \"" << text << "\" style " << std::hex
              << r.style << " attr " << r.attributes << std::dec;
}

// The rows of `menu` and its submenus, each submenu's rows right behind its item.
void menu_rows(HWND menu, int depth, std::vector<MenuRow>& out) {
    const SHORT count = SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, 0, 0));
    for (SHORT at = 0; at < count; ++at) {
        const USHORT id = static_cast<USHORT>(
            SHORT1FROMMR(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(at), 0)));
        MENUITEM item{};
        // FALSE keeps the lookup to this menu, since the recursion visits submenus itself. Items
        // are found by id, so two items of one menu sharing an id cannot be told apart; for
        // separators that does no harm, as their rows are alike.
        WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), MPFROMP(&item));
        // Zeroed for each item, so a separator, whose text is not asked for, gets an empty string.
        char text[64] = {};
        if (!(item.afStyle & MIS_SEPARATOR))
            WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(id, sizeof text), MPFROMP(text));
        // Added before the recursion, so that a parent's row comes ahead of its children's.
        out.push_back({depth, id, text, item.afStyle, item.afAttribute});
        if (item.hwndSubMenu)
            menu_rows(item.hwndSubMenu, depth + 1, out);
    }
}

std::vector<MenuRow> menu_rows(HWND menu) {
    std::vector<MenuRow> rows;
    menu_rows(menu, 0, rows);
    return rows;
}

// The program's own menus, item by item as the program's description of its resources gives
// them: the action bar with its submenus, the view's pop-up (the Edit submenu's entries), and
// the status line's slot and mode pop-ups.
TEST_F(Commands, TheMenusHoldTheirItemsTextsMnemonicsAndAcceleratorTexts) {
    constexpr USHORT kText = MIS_TEXT, kSub = MIS_TEXT | MIS_SUBMENU, kSingle = MIS_SINGLE;
    const MenuRow separator{0, 0xFFFF, "", MIS_SEPARATOR, MIA_DISABLED};
    // Takes the rows by value and shifts the copy, so one table written at depth 0 serves both a
    // pop-up and a deeper place in the action bar.
    const auto at = [](int depth, std::vector<MenuRow> rows) {
        for (MenuRow& r : rows)
            r.depth += depth;
        return rows;
    };
    // An item's text and its accelerator text, joined by the byte 0x08.
    const auto keyed = [](const std::string& text, const std::string& keys) {
        return text + '\x08' + keys;
    };
    std::vector<MenuRow> slots; // "~1" with "Ctrl-1" as ids 101 to 109, "~0" with "Ctrl-0" 110
    for (int k = 1; k <= 10; ++k) {
        // The remainder turns the tenth entry into digit 0: k = 3 gives "~3" with id 103, k = 10
        // gives "~0" with id 110.
        const std::string digit = std::to_string(k % 10);
        slots.push_back({0, USHORT(100 + k), keyed("~" + digit, "Ctrl-" + digit), kSingle, 0});
    }
    const std::vector<MenuRow> modes = {
        {0, 201, "~Normal", kSingle, 0},
        {0, 202, "~Prepend", kSingle, 0},
        {0, 203, "~Insert", kSingle, 0},
        {0, 204, "~Append", kSingle, 0},
        separator,
        {0, 205, "~Automatic update", kSingle, 0},
        {0, 206, "~User update", kSingle, 0},
    };
    const std::vector<MenuRow> edit = {
        {0, 151, keyed("~Undo", "Alt+Backspace"), kText, 0},
        separator,
        {0, 153, keyed("Cu~t", "Shift+Del"), kText, 0},
        {0, 154, keyed("~Copy", "Ctrl+Ins"), kText, 0},
        {0, 155, keyed("~Paste", "Shift+Ins"), kText, 0},
        {0, 156, keyed("Cl~ear", "Del"), kText, 0},
        separator,
        {0, 157, "~Goto...", kText, 0},
        {0, 158, "~Find...", kText, 0},
        {0, 159, "~Find ~again", kText, 0},
        {0, 160, "~Replace...", kText, 0},
        separator,
        {0, 161, "~Select all", kText, 0},
    };
    // Built in the order `menu_rows` walks the menus. "~Clip" is at depth 0 and its submenus at 1,
    // so the slots and modes are shifted to depth 2.
    std::vector<MenuRow> bar = {{0, 100, "~Clip", kSub, 0}, {1, 114, "~Select Clipboard", kSub, 0}};
    const auto append = [&bar](std::vector<MenuRow> rows) {
        bar.insert(bar.end(), rows.begin(), rows.end());
    };
    append(at(2, slots));
    append({{1, 200, "~Mode", kSub, 0}});
    append(at(2, modes));
    // Back at depth 1: these entries belong to "~Clip" itself and follow its Mode submenu.
    append(at(
        1,
        {separator, {0, 112, "~Save to clipboard...", kText, 0}, {0, 113, "~Exit...", kText, 0}}));
    append({{0, 150, "~Edit", kSub, 0}});
    append(at(1, edit));
    append({{0, 250, "~Options", kSub, 0},
            {1, 252, "~Font", kText, 0},
            {1, 253, "~Wrap", kText, 0},
            {0, 300, "~Help", kSub, 0}});
    append(at(1, {{0, 301, "Help ~index...", kText, 0},
                  {0, 302, "~General help...", kText, 0},
                  {0, 303, "~Using help...", kText, 0},
                  {0, 304, "Help ~contents...", kText, 0},
                  separator,
                  {0, 305, "~About", kText, 0}}));
    // The slot pop-up shows no accelerator texts, so each text is cut at the joining byte,
    // "Ctrl-1" dropping off "~1". Every slot row must contain that byte, or `resize` would be
    // given npos and throw.
    std::vector<MenuRow> slot_popup = slots;
    for (MenuRow& r : slot_popup)
        r.text.resize(r.text.find('\x08'));

    run({[&] {
        EXPECT_EQ(menu_rows(WinWindowFromID(hwndFrame, FID_MENU)), bar) << "the action bar";
        struct Popup {
            const char* what;
            ULONG resource;
            const std::vector<MenuRow>& rows;
        };
        const Popup popups[] = {
            {"the view's pop-up is the Edit menu", ID_POPUPMENU, edit},
            {"the slot field's", IDM_SELECT_CLIPBOARD, slot_popup},
            {"the mode field's", IDM_MODE_MENU, modes},
        };
        for (const Popup& p : popups) {
            const HWND menu = WinLoadMenu(hwndClient, NULLHANDLE, p.resource);
            ASSERT_NE(menu, NULLHANDLE) << p.what;
            EXPECT_EQ(menu_rows(menu), p.rows) << p.what;
            WinDestroyWindow(menu);
        }
    }});
}

// Ctrl and a digit switch slots from anywhere in the window; the editing keys of the table
// reach the client as commands, and Alt+Backspace and Del reach the view as keys.
TEST_F(Commands, TheAcceleratorKeys) {
    p_.clipboard_before_start("abc");
    run({
        [&] { p_.host().type("2", pm::Modifiers::Ctrl); },
        [&] {
            EXPECT_EQ(ulClipCurrent, 2u);
            EXPECT_EQ(view_text(), "");
            EXPECT_EQ(p_.host().desktop_clipboard(), "");
            p_.host().type("0", pm::Modifiers::Ctrl);
        },
        [&] {
            EXPECT_EQ(ulClipCurrent, 0u);
            EXPECT_EQ(view_text(), "abc");
            // Selects "b" for the copy. End then drops the selection and moves to the end of the
            // text; without it the paste would replace "b" with itself and leave "abc".
            WinSendMsg(hwndViewMLE, MLM_SETSEL, MPFROMLONG(1), MPFROMLONG(2));
            p_.host().key(VK_INSERT, pm::Modifiers::Ctrl);
            p_.host().key(VK_END);
            p_.host().key(VK_INSERT, pm::Modifiers::Shift);
        },
        [&] {
            EXPECT_EQ(view_text(), "abcb") << "copied and pasted privately";
            EXPECT_EQ(p_.host().desktop_clipboard(), "abc");
            WinSendMsg(hwndViewMLE, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(1));
            p_.host().key(VK_DELETE, pm::Modifiers::Shift);
        },
        [&] {
            EXPECT_EQ(view_text(), "bcb") << "cut";
            // The cut left the cursor at 0 with nothing selected, so Del takes the "b" after it
            // and "bcb" becomes "cb".
            p_.host().key(VK_DELETE);
        },
        [&] {
            EXPECT_EQ(view_text(), "cb") << "Del deletes in the view";
            p_.host().key(VK_BACKSPACE, pm::Modifiers::Alt);
        },
        [&] { EXPECT_EQ(view_text(), "bcb") << "Alt+Backspace undoes in the view"; },
    });
}

// Undo from the Edit menu (or the view's pop-up) takes back the view's changes one at a time,
// the last first: a run of typing counts as one.
TEST_F(Commands, UndoTakesBackTheViewsChangesLastFirst) {
    p_.clipboard_before_start("abc");
    run({
        [&] {
            // Typing at offset 3 makes "abcxy". The next step moves to offset 0 and deletes "a",
            // giving two separate changes for undo to tell apart.
            WinSendMsg(hwndViewMLE, MLM_SETSEL, MPFROMLONG(3), MPFROMLONG(3));
            p_.host().type("xy");
        },
        [&] {
            WinSendMsg(hwndViewMLE, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(0));
            p_.host().key(VK_DELETE);
        },
        [&] {
            ASSERT_EQ(view_text(), "bcxy");
            post_command(IDM_UNDO);
        },
        [&] {
            EXPECT_EQ(view_text(), "abcxy") << "the Del taken back";
            post_command(IDM_UNDO);
        },
        [&] {
            EXPECT_EQ(view_text(), "abc") << "the typing taken back";
            post_command(IDM_UNDO);
        },
        [&] {
            EXPECT_EQ(view_text(), "") << "the clipboard's text came in as an insertion too";
            post_command(IDM_UNDO);
        },
        [&] { EXPECT_EQ(view_text(), "") << "nothing more to take back"; },
    });
}

TEST_F(Commands, PasteWithoutAPrivateTextSaysSoAndChangesNothing) {
    p_.clipboard_before_start("abc");
    run({
        [&] { post_command(IDM_PASTE); },
        [&] {
            // Nothing was copied inside the program in this run, so the paste brings up an error
            // box although the clipboard holds "abc". Enter dismisses it before the text is
            // checked.
            EXPECT_EQ(active_title(), "Error");
            p_.host().key(VK_ENTER);
        },
        [&] { EXPECT_EQ(view_text(), "abc"); },
    });
}

TEST_F(Commands, TheAboutBoxHidesItsBuildLineAndClosesWithOk) {
    HWND about = NULLHANDLE;
    run({
        [&] { post_command(IDM_ABOUT); },
        [&] {
            // Kept outside the steps, because the last one needs the handle after the box has
            // closed.
            about = WinQueryActiveWindow(HWND_DESKTOP);
            EXPECT_EQ(active_title(), "About TOVRAK");
            EXPECT_FALSE(WinIsWindowVisible(WinWindowFromID(about, 52)));
            EXPECT_TRUE(WinIsWindowVisible(WinWindowFromID(about, 53)));
            WinPostMsg(WinWindowFromID(about, 11), BM_CLICK, 0, 0);
        },
        [&] { EXPECT_FALSE(WinIsWindow(hab, about)); },
    });
}

TEST_F(Commands, ACancelledFontDialogChangesNothing) {
    std::string before;
    run({
        [&] {
            before = view_font();
            post_command(IDM_FONT);
        },
        [&] {
            EXPECT_NE(WinQueryActiveWindow(HWND_DESKTOP), hwndFrame) << "the font dialog is up";
            p_.host().key(VK_ESC);
        },
        [&] {
            EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), hwndFrame);
            EXPECT_EQ(view_font(), before);
            // A family name still null shows that the cancelled dialog recorded no choice, besides
            // leaving the view's font alone.
            EXPECT_EQ(fd.pszFamilyname, nullptr);
        },
    });
}

TEST_F(Commands, SelectAllPutsTheCursorAtTheEndAndExitClosesAtOnce) {
    p_.clipboard_before_start("one\ntwo");
    p_.then([&] { post_command(IDM_SELECT_ALL); });
    p_.then([&] {
        EXPECT_EQ(LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_QUERYSEL, MPFROMLONG(MLFQS_MINSEL), 0)),
                  0);
        // "one\ntwo" is 3 + 1 + 3 = 7 characters with the line break counted as one, so the
        // selection runs from 0 to a cursor at 7.
        EXPECT_EQ(view_cursor(), 7);
        post_command(IDM_EXIT);
    });
    // No separate closing step is queued: the exit command itself has to end the run, with result
    // 0 and no step left over.
    EXPECT_EQ(p_.run(), 0);
    EXPECT_EQ(p_.host().idle_steps_left(), 0u);
}

} // namespace
} // namespace corvane::test
