// The client's commands through the real program: the keys of the accelerator table, the check
// marks each menu shows, the modal About box and font dialog, and the edit commands.
#include "program_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace corvane::test {
namespace {

class Commands : public ProgramTest {};

// The items of `menu` that carry a check mark, looked for in its submenus too.
std::vector<USHORT> checked(HWND menu, USHORT first, USHORT last) {
    std::vector<USHORT> out;
    for (USHORT id = first; id <= last; ++id)
        if (SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, TRUE),
                                    MPFROMSHORT(MIA_CHECKED))) &
            MIA_CHECKED)
            out.push_back(id);
    return out;
}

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
            const USHORT item = slot == 0 ? IDM_CLIP_0 : USHORT(IDM_CLIP_1 + slot - 1);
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
        for (int i = 0; i < 2; ++i) {
            WinSendMsg(hwndClient, WM_COMMAND, MPFROMSHORT(IDM_WRAP), 0);
            const BOOL wrap = LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_QUERYWRAP, 0, 0));
            EXPECT_EQ(wrap, i == 0 ? TRUE : FALSE);
            EXPECT_EQ(marks_as_shown(bar, IDM_OPTIONS_MENU, IDM_WRAP, IDM_WRAP).size(),
                      wrap ? 1u : 0u);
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
            p_.host().key(VK_DELETE);
        },
        [&] {
            EXPECT_EQ(view_text(), "cb") << "Del deletes in the view";
            p_.host().key(VK_BACKSPACE, pm::Modifiers::Alt);
        },
        [&] { EXPECT_EQ(view_text(), "bcb") << "Alt+Backspace undoes in the view"; },
    });
}

// Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+A do what Ctrl+Ins, Shift+Del, Shift+Ins and Select all do.
// Each key of a row acts on "a" selected in "abc" with "b" copied privately; a paste at the end
// then shows what the private clipboard holds. The desktop clipboard never changes.
struct SameKeys {
    const char* name;
    std::function<void(ProgramRun&)> pm_key;
    std::string linux_letter;
    std::string after_key; // the view's text and selection after the key...
    LONG low, high;
    std::string after_paste; // ...and the text after Ctrl+End, Shift+Ins
};

void PrintTo(const SameKeys& row, std::ostream* out) {
    *out << row.name;
}

class LinuxKeys : public ProgramTest, public ::testing::WithParamInterface<SameKeys> {
protected:
    void act(const std::function<void()>& press) {
        const SameKeys& row = GetParam();
        p_.clipboard_before_start("abc");
        run({
            [&] {
                WinSendMsg(hwndViewMLE, MLM_SETSEL, MPFROMLONG(1), MPFROMLONG(2));
                p_.host().key(VK_INSERT, pm::Modifiers::Ctrl);
            },
            [&] {
                WinSendMsg(hwndViewMLE, MLM_SETSEL, MPFROMLONG(0), MPFROMLONG(1));
                press();
            },
            [&] {
                EXPECT_EQ(view_text(), row.after_key);
                const LONG low =
                    LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_QUERYSEL, MPFROMSHORT(MLFQS_MINSEL), 0));
                const LONG high =
                    LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_QUERYSEL, MPFROMSHORT(MLFQS_MAXSEL), 0));
                EXPECT_EQ(low, row.low);
                EXPECT_EQ(high, row.high);
                p_.host().key(VK_END, pm::Modifiers::Ctrl);
                p_.host().key(VK_INSERT, pm::Modifiers::Shift);
            },
            [&] {
                EXPECT_EQ(view_text(), row.after_paste);
                EXPECT_EQ(p_.host().desktop_clipboard(), "abc");
            },
        });
    }
};

TEST_P(LinuxKeys, ThePmKey) {
    act([&] { GetParam().pm_key(p_); });
}

TEST_P(LinuxKeys, TheCtrlLetterInEitherCase) {
    act([&] { p_.host().type(GetParam().linux_letter, pm::Modifiers::Ctrl); });
}

INSTANTIATE_TEST_SUITE_P(
    Commands, LinuxKeys,
    ::testing::Values(
        SameKeys{"Copy", [](ProgramRun& p) { p.host().key(VK_INSERT, pm::Modifiers::Ctrl); }, "c",
                 "abc", 0, 1, "abca"},
        SameKeys{"Cut", [](ProgramRun& p) { p.host().key(VK_DELETE, pm::Modifiers::Shift); }, "X",
                 "bc", 0, 0, "bca"},
        SameKeys{"Paste", [](ProgramRun& p) { p.host().key(VK_INSERT, pm::Modifiers::Shift); }, "v",
                 "bbc", 1, 1, "bbcb"},
        SameKeys{
            "SelectAll",
            [](ProgramRun&) { WinPostMsg(hwndClient, WM_COMMAND, MPFROMSHORT(IDM_SELECT_ALL), 0); },
            "A", "abc", 0, 3, "abcb"}),
    [](const ::testing::TestParamInfo<SameKeys>& info) { return std::string(info.param.name); });

TEST_F(Commands, PasteWithoutAPrivateTextSaysSoAndChangesNothing) {
    p_.clipboard_before_start("abc");
    run({
        [&] { post_command(IDM_PASTE); },
        [&] {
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
        EXPECT_EQ(view_cursor(), 7);
        post_command(IDM_EXIT);
    });
    EXPECT_EQ(p_.run(), 0);
    EXPECT_EQ(p_.host().idle_steps_left(), 0u);
}

} // namespace
} // namespace corvane::test
