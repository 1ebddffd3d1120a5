// Runs the real program (its main and message loop) on the headless host with a profile of the
// test's own, playing the user, other programs and time whenever the loop waits for input.
#pragma once

#include "host/headless/headless_host.h"
#include "shell/TOVRAK.h"
#include "system/system.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The program's main, compiled into the tests under this name (tests/program/CMakeLists.txt).
int TOVRAKMain(int argc, char* argv[]);

namespace corvane::test {

// The headless host, which also tells the test when the program's message loop first asks for
// events: the moment after start-up and before the loop takes its first message.
class ProgramHost : public pm::HeadlessHost {
public:
    std::optional<pm::HostEvent> poll_event() override;
    void at_loop_start(std::function<void()> check) { at_loop_start_ = std::move(check); }
    // The program starts now: the next poll is its loop's first.
    void program_starts() { waiting_for_loop_ = true; }

private:
    std::function<void()> at_loop_start_;
    bool waiting_for_loop_ = false;
};

// One run of the program: a fresh System on its own host, the user profile in `ini_path`
// (two runs with the same path see each other's settings).
class ProgramRun {
public:
    explicit ProgramRun(const std::string& ini_path);
    ~ProgramRun();
    // The System is the run's window system: one per run.
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    ProgramHost& host() { return host_; }
    pm::System& system() { return system_; }

    // Another program puts `text` on the desktop clipboard (nullopt empties it) and pm takes
    // it in before the program starts.
    void clipboard_before_start(std::optional<std::string> text);
    // `step` runs when the program next waits for input; steps run in the order given.
    void then(std::function<void()> step) { host_.when_idle(std::move(step)); }
    // The last step: the user closes the main window with the host window's close button, and
    // answers No when the program asks whether to save changed text.
    void then_close();
    // Runs main to its end and returns its exit code.
    int run();

private:
    explicit ProgramRun(std::unique_ptr<ProgramHost> host);

    ProgramHost& host_;
    pm::System system_;
};

// --- what the program shows ------------------------------------------------------------------
std::string view_text();
LONG view_cursor();
BOOL view_changed();
// The view's own font presentation parameter ("8.Helv").
std::string view_font();
SWP window_pos(HWND hwnd);
// The program's setting `key` under "TOVRAK" in the user profile; "" when it is missing.
std::string profile_setting(const char* key);

// Colour of the status line's pixel (x, y) as 0x00RRGGBB, and the pixels of a rectangle of it
// row by row, read from its surface.
ULONG status_pixel(LONG x, LONG y);
std::vector<ULONG> field_pixels(const RECTL& r);

// --- what the user and other programs do -----------------------------------------------------
// The view's text replaced by `text` with the selection from `anchor` to `cursor`.
void set_view_text(const std::string& text, LONG anchor, LONG cursor);
void set_view_font(const std::string& font);
// Puts `text` on the clipboard as plain text, in the order every PM writer uses.
void write_clipboard_text(const std::string& text);
// The user clicks the button `mbid` (MBID_YES, ...) of the message box that is up; the box
// closes once the step is over.
void answer_message_box(USHORT mbid);

// Stands in window word 0 of the view between the pane (NewViewProc) and the control: records
// each message the pane hands to the control's own procedure and passes it on.
class ControlRecorder {
public:
    struct Message {
        ULONG msg;
        MPARAM mp1;
        MPARAM mp2;
    };
    explicit ControlRecorder(HWND view);
    // Puts the control's own procedure back.
    ~ControlRecorder();
    // Only one recorder can stand in a window word at a time.
    ControlRecorder(const ControlRecorder&) = delete;
    ControlRecorder& operator=(const ControlRecorder&) = delete;

    // The recorded messages `msg`, oldest first.
    std::vector<Message> taken(ULONG msg) const;
    void clear() { messages_.clear(); }

private:
    static MRESULT EXPENTRY proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    static ControlRecorder* active_;

    HWND view_;
    PFNWP control_;
    std::vector<Message> messages_;
};

// Whether the clipboard announces the client's write-back to the viewer once more, as a
// clipboard could that did not hold back changes made during an announcement.
enum class Echo { None, AnnounceAgain };

// Replaces the client's procedure with one that carries out IDM_SAVE_TO_CLIPBOARD itself (the
// view's whole text as plain text, without the program's own guard) and hands every other
// message to the client's own procedure.
class SaveCommandClient {
public:
    explicit SaveCommandClient(HWND client, Echo echo = Echo::None);
    SaveCommandClient(const SaveCommandClient&) = delete;
    SaveCommandClient& operator=(const SaveCommandClient&) = delete;
    ~SaveCommandClient();

    int saves() const { return saves_; }

private:
    static MRESULT EXPENTRY proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    static SaveCommandClient* active_;

    HWND client_;
    PFNWP own_;
    Echo echo_;
    int saves_ = 0;
    bool echoing_ = false;
};

} // namespace corvane::test
