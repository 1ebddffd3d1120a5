// Test fixture of the help manager: a help library on disk and a frame that the help is for.
#include "help_session.h"

#include "help/help_instance.h"
#include "pm/pmframe.h"

#include <cstdlib>

namespace pm::testing {

// Sets up a help library on disk, the environment that leads to it and an application frame, then
// gives tests a way into the help window. The constructor prepares all but the instance, which
// make_instance or the test itself stores in instance_. From there help_frame, help_client, state
// and place each build on the one before and look it up anew, so they follow a window that closes
// and reopens.
const std::string kSampleLibrary = R"(.corvane-help 1
.title Sample help
.panel 20 Clipboard slots
.index slots
.index Clipboard slots
.h What a slot is
Ten *slots* hold ten clipboards. See {30 the merge modes} and {40 the keys}.
- Ctrl-1 to Ctrl-0 switch slots
- a click on the status line's slot field
.panel 30 Merge modes
.index modes
Normal replaces the text. Back to {20 the slots}.
.panel 40 Keys
.index keys
Ctrl+Insert copies.
.panel 1000 The main window
.index main window
The main window shows the clipboard.
.panel 3010 Find
.index find
Find looks for text.
.contents
1000
  20
    30
  40
3010
.end
)";

HelpSession::HelpSession() {
    ::setenv("CORVANE_HELP_PATH", folder_.path().c_str(), 1);
    ::setenv("USER_INI", folder_.file("user.ini").c_str(), 1);
    write_library("SAMPLE.HLP", kSampleLibrary);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER;
    frame_ = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kRecorderClass, "Application", 0,
                                NULLHANDLE, 10, &client_);
    WinSetWindowPos(frame_, NULLHANDLE, 10, 10, 300, 200,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
}

// A test may have destroyed the instance already, hence the check. The variables are unset so that
// later tests in the process do not inherit a folder that goes away with folder_.
HelpSession::~HelpSession() {
    if (WinIsWindow(hab_, instance_))
        WinDestroyHelpInstance(instance_);
    ::unsetenv("CORVANE_HELP_PATH");
    ::unsetenv("USER_INI");
}

void HelpSession::write_library(const std::string& name, const std::string& text) {
    test::write_file(folder_.file(name), text);
}

// Only pointers are stored, so name and table must outlive the use of the result. Fields not set
// here stay zero.
HELPINIT HelpSession::init_for(const char* name, const HELPTABLE* table) {
    HELPINIT hi{};
    hi.cb = sizeof(HELPINIT);
    hi.phtHelpTable = table;
    hi.pszHelpWindowTitle = const_cast<PSZ>("Sample Help Window");
    hi.fShowPanelId = CMIC_HIDE_PANEL_ID;
    hi.pszHelpLibraryName = const_cast<PSZ>(name);
    return hi;
}

HWND HelpSession::make_instance() {
    // Static, so the rows stay valid after this returns. A row of zeros ends each table.
    static const HELPSUBITEM items[] = {{154, 40}, {0, 0}};
    static const HELPTABLE table[] = {{10, items, 1000}, {500, items, 3010}, {0, {}, 0}};
    HELPINIT hi = init_for("SAMPLE.HLP", table);
    instance_ = WinCreateHelpInstance(hab_, &hi);
    // EXPECT, since ASSERT cannot be used in a function that returns a value; callers check the
    // handle.
    EXPECT_EQ(hi.ulReturnCode, 0u);
    WinAssociateHelpInstance(instance_, frame_);
    return instance_;
}

HWND HelpSession::help_frame() const {
    const help::HelpInstance* instance = help::help_instance(instance_);
    return instance ? instance->help_frame : NULLHANDLE;
}

HWND HelpSession::help_client() const {
    return help_frame() ? WinWindowFromID(help_frame(), FID_CLIENT) : NULLHANDLE;
}

help::HelpWindow* HelpSession::state() const {
    return help_client() ? help::help_window(help_client()) : nullptr;
}

help::Place HelpSession::place() const {
    return state() ? state()->nav.place() : help::Place{};
}

// Needs an open help window. Layout counts down from the top of the text, window coordinates go
// up: with top 400, l.top 30, height 16 and scroll 10, y is 400 - (30 + 8 - 10) = 372. A link
// wrapped over several lines gives its first run.
Point HelpSession::link_on_screen(int link) const {
    const help::HelpWindow& w = *state();
    const int top = help::body_top(help_client(), w);
    for (const help::LaidLine& l : w.layout.lines)
        for (const help::LaidRun& run : l.runs)
            if (run.link == link)
                return on_screen(help_client(), run.x + run.width / 2,
                                 top - (l.top + l.height / 2 - w.scroll));
    ADD_FAILURE() << "link " << link << " is not laid out";
    return {};
}

Point HelpSession::button_on_screen(help::Button b) const {
    const HWND button = help::button_window(help_client(), b);
    SWP swp{};
    WinQueryWindowPos(button, &swp);
    return on_screen(help_client(), swp.x + swp.cx / 2, swp.y + swp.cy / 2);
}

} // namespace pm::testing
