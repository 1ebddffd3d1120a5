// Top-level windows as the desktop sees them: their role and owner, and what the desktop does
// to them on its own (activation by the user, minimising).
#include "core/host_window.h"
#include "fixture.h"

using namespace coretest;

namespace {

class HostWindow : public TwoFramesTest {
protected:
    const pm::HeadlessHost::Window& seen(HWND hwnd) {
        const pm::HeadlessHost::Window* w = host.window(hwnd);
        EXPECT_NE(w, nullptr);
        static const pm::HeadlessHost::Window none;
        return w ? *w : none;
    }
};

TEST_F(HostWindow, ANewTopLevelWindowIsNormalAndBelongsToItsOwnersTopLevelWindow) {
    EXPECT_EQ(seen(frame1).role, pm::WindowRole::Normal);
    EXPECT_EQ(seen(frame1).owner, 0u);
    const HWND owned = make("owned", HWND_DESKTOP, 0, {10, 10, 60, 60}, edit1);
    EXPECT_EQ(seen(owned).role, pm::WindowRole::Normal);
    EXPECT_EQ(seen(owned).owner, frame1) << "the owner's top-level window, not the owner";
}

TEST_F(HostWindow, ARoleSetByPmReachesTheDesktopAndOutlivesReparenting) {
    const HWND menu = make("menu", HWND_DESKTOP, 0, {10, 10, 60, 60}, frame1);
    ASSERT_TRUE(pm::set_window_role(menu, pm::WindowRole::Menu, NULLHANDLE));
    EXPECT_EQ(seen(menu).role, pm::WindowRole::Menu);
    EXPECT_EQ(seen(menu).owner, frame1) << "NULLHANDLE: the window's own owner";

    ASSERT_TRUE(pm::set_window_role(menu, pm::WindowRole::ModalDialog, edit2));
    EXPECT_EQ(seen(menu).role, pm::WindowRole::ModalDialog);
    EXPECT_EQ(seen(menu).owner, frame2);

    // Off the desktop the host forgets the window; back on it, it hears the role again.
    ASSERT_TRUE(WinSetParent(menu, frame1, FALSE));
    EXPECT_EQ(host.window(menu), nullptr);
    ASSERT_TRUE(WinSetParent(menu, HWND_DESKTOP, FALSE));
    EXPECT_EQ(seen(menu).role, pm::WindowRole::ModalDialog);
    EXPECT_EQ(seen(menu).owner, frame2);
}

TEST_F(HostWindow, OnlyTopLevelWindowsHaveRolesTaskListEntriesAndIcons) {
    const std::uint32_t pixel = 0xFF0000;
    EXPECT_FALSE(pm::set_window_role(edit1, pm::WindowRole::Menu, NULLHANDLE));
    EXPECT_FALSE(pm::set_task_list_entry(edit1, pm::TaskList::Listed));
    EXPECT_FALSE(pm::set_window_icon(edit1, {&pixel, 1, 1, 1}));
    EXPECT_FALSE(pm::set_window_role(0x1234, pm::WindowRole::Menu, NULLHANDLE));

    EXPECT_TRUE(pm::set_task_list_entry(frame1, pm::TaskList::Listed));
    EXPECT_TRUE(pm::set_window_icon(frame1, {&pixel, 1, 1, 1}));
    EXPECT_EQ(seen(frame1).task_list, pm::TaskList::Listed);
    EXPECT_EQ(seen(frame1).icon, (pm::Size{1, 1}));
    EXPECT_EQ(seen(frame1).role, pm::WindowRole::Normal);
}

TEST_F(HostWindow, TheUsersActivationElsewhereBecomesPmActivation) {
    WinSetFocus(HWND_DESKTOP, edit1);
    WinSetFocus(HWND_DESKTOP, edit2);
    record_only({WM_SETFOCUS, WM_ACTIVATE});

    // Our window is activated by a click the window manager took: focus returns where it was.
    host.activate_window(frame1, true);
    pump();
    EXPECT_EQ(log(), (std::vector<Seen>{{"edit2", WM_SETFOCUS, edit1, FALSE},
                                        {"frame2", WM_ACTIVATE, FALSE, frame2},
                                        {"frame1", WM_ACTIVATE, TRUE, frame1},
                                        {"edit1", WM_SETFOCUS, edit2, TRUE}}));

    // What pm did itself, or a window that is not active losing the desktop, changes nothing.
    clear_log();
    host.activate_window(frame1, true);
    host.activate_window(frame2, false);
    pump();
    EXPECT_TRUE(log().empty());

    // Another program's window becomes active: ours is deactivated and loses the focus.
    host.activate_window(frame1, false);
    pump();
    EXPECT_EQ(log(), (std::vector<Seen>{{"edit1", WM_SETFOCUS, 0, FALSE},
                                        {"frame1", WM_ACTIVATE, FALSE, frame1}}));
    EXPECT_EQ(WinQueryActiveWindow(HWND_DESKTOP), NULLHANDLE);
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP), NULLHANDLE);
}

TEST_F(HostWindow, TheWindowManagersMinimiseMinimisesTheWindow) {
    record_only({WM_MINMAXFRAME});
    host.minimize_window(frame1);
    host.minimize_window(edit2); // not a top-level window: no such window for the desktop
    pump();
    EXPECT_NE(WinQueryWindowULong(frame1, QWL_STYLE) & WS_MINIMIZED, 0u);
    EXPECT_EQ(WinQueryWindowULong(edit2, QWL_STYLE) & WS_MINIMIZED, 0u);
    EXPECT_EQ(msgs(), (std::vector<SeenMsg>{{"frame1", WM_MINMAXFRAME}}));

    clear_log();
    host.minimize_window(frame1);
    pump();
    EXPECT_TRUE(log().empty()) << "minimised already";
}

} // namespace
