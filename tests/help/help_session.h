// Test fixture: a window system on the headless host with a help library in a folder of the
// test's own (found through CORVANE_HELP_PATH), a profile file there, and a frame to help.
#pragma once

#include "pm_session.h"
#include "temp_folder.h"

#include "help/help_window.h"
#include "pm/pmhelp.h"

#include <ostream>
#include <string>

namespace pm::help {
// Places read as "panel 30" or "view 2" in failures.
inline void PrintTo(const Place& place, std::ostream* out) {
    if (place.view == View::Panel)
        *out << "panel " << place.panel;
    else
        *out << "view " << static_cast<int>(place.view);
}
} // namespace pm::help

namespace pm::testing {

// A small library: panel 20 links to 30 and 40, 30 back to 20; an index and contents.
extern const std::string kSampleLibrary;

class HelpSession : public PmSession {
protected:
    HelpSession();
    ~HelpSession() override;

    // Writes `text` as help library `name` in the test's folder.
    void write_library(const std::string& name, const std::string& text);
    // A HELPINIT as a program fills it, for library `name` and the rows `table`.
    HELPINIT init_for(const char* name, const HELPTABLE* table = nullptr);
    // Creates an instance for the sample library and associates it with frame_.
    HWND make_instance();

    // The help window's frame and client, and the client's state (NULLHANDLE / nullptr when
    // there is no help window).
    HWND help_frame() const;
    HWND help_client() const;
    help::HelpWindow* state() const;
    // The current place of the help window.
    help::Place place() const;
    // Desktop point at the middle of the laid-out run of link `link`.
    Point link_on_screen(int link) const;
    // Desktop point at the middle of a button.
    Point button_on_screen(help::Button b) const;

    test::TempFolder folder_;
    HWND frame_ = NULLHANDLE; // an application frame, window id 10
    HWND client_ = NULLHANDLE;
    HWND instance_ = NULLHANDLE;
};

} // namespace pm::testing
