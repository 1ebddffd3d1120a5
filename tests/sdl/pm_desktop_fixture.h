// pm running on the SDL host under a private Xvfb: a System, a queue, and a recording window.
#pragma once

#include "sdl_host_fixture.h"

#include "pm/pm.h"
#include "system/system.h"

#include <memory>
#include <string>
#include <vector>

namespace corvane::test {

// What the recording window received, in order of arrival.
struct Received {
    struct Char {
        USHORT flags;
        UCHAR scan;
        USHORT ch;
        USHORT vk;
    };
    std::vector<Char> chars;
    struct Click {
        HWND hwnd;
        POINTL at; // window coordinates
    };
    std::vector<Click> button1_downs;
    // Each WM_DRAWCLIPBOARD with the CF_TEXT the viewer read while handling it.
    std::vector<std::optional<std::string>> announcements;
    int timers = 0;
    // WM_CLOSE (then passed on, so PM's default posts WM_QUIT) and WM_SAVEAPPLICATION.
    std::vector<ULONG> closing;
};

class PmDesktopTest : public SdlHostTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the System on the SDL host, with an anchor block, a queue and the class of the
    // recording window.
    void start_pm(const pm::sdl::SdlHostOptions& options = test_options());
    // Ends the program as its main would: queue, anchor block, then the System and its host.
    void end_pm();
    // A visible top-level recording window at (x, y) in desktop coordinates.
    HWND create_window(const std::string& title, pm::Rect rect);

    // Runs pm's own loop (WinGetMsg, WinDispatchMsg) until `done` holds or the time is up; a
    // timer on `ticker` keeps the loop turning so that `done` is looked at.
    bool run_until(const std::function<bool()>& done, Millis timeout = kEventPatience);
    // Runs the loop until WinGetMsg returns FALSE (WM_QUIT); false when the time ran out.
    bool run_until_quit(Millis timeout = kEventPatience);
    // Runs the loop for a while, for things that must not happen.
    void run_for(Millis duration);

    // Writes CF_TEXT as a program does: shared memory, open, empty, set, close.
    bool write_clipboard(const std::string& text);

    pm::sdl::SdlHost* sdl_host_ = nullptr; // owned by the System
    std::unique_ptr<pm::System> system_;
    HAB hab_ = NULLHANDLE;
    HMQ hmq_ = NULLHANDLE;
    HWND ticker_ = NULLHANDLE;
    Received received_;
};

// The recording window's procedure: notes what it is sent in the Received its QWL_USER points
// to, and leaves the rest to WinDefWindowProc.
MRESULT record_messages(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// LF line ends to pm's CR LF.
std::string with_crlf(std::string_view lf_text);

} // namespace corvane::test
