// The program's test session: its host, one run of main, and the probes of what it shows.
#include "program_session.h"

#include "core/pump.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace corvane::test {

// The flag is cleared before the hook runs, so a hook that pumps events itself reaches the base
// host's polling instead of starting itself again.
std::optional<pm::HostEvent> ProgramHost::poll_event() {
    if (waiting_for_loop_) {
        waiting_for_loop_ = false;
        if (at_loop_start_)
            at_loop_start_();
    }
    return HeadlessHost::poll_event();
}

namespace {

// Runs inside the delegating constructor's argument, which puts USER_INI in place before the host
// and the system are built.
std::unique_ptr<ProgramHost> host_with_profile(const std::string& ini_path) {
    ::setenv("USER_INI", ini_path.c_str(), 1);
    return std::make_unique<ProgramHost>();
}

} // namespace

ProgramRun::ProgramRun(const std::string& ini_path) : ProgramRun(host_with_profile(ini_path)) {}

// host_ must be bound before host is moved from; members initialise in declaration order, so host_
// has to stay declared ahead of system_.
ProgramRun::ProgramRun(std::unique_ptr<ProgramHost> host)
    : host_(*host), system_(std::move(host)) {}

ProgramRun::~ProgramRun() {
    ::unsetenv("USER_INI");
}

void ProgramRun::clipboard_before_start(std::optional<std::string> text) {
    host_.set_desktop_clipboard(std::move(text));
    // Handles the announcement of this change now, before main starts.
    pm::pump_until_idle();
}

void ProgramRun::then_close() {
    // Whether a question will come is decided when this step runs, after the earlier steps' edits.
    // The answer is queued before the close request, since the message box waits for input in a
    // loop of its own.
    then([this] {
        if (view_changed())
            then([] { answer_message_box(MBID_NO); });
        host_.request_close(hwndFrame);
    });
}

void answer_message_box(USHORT mbid) {
    // Posted, not sent, so the step returns before the button acts. The box must be the active
    // window by then.
    WinPostMsg(WinWindowFromID(WinQueryActiveWindow(HWND_DESKTOP), mbid), BM_CLICK, 0, 0);
}

int ProgramRun::run() {
    host_.program_starts();
    // Started as a launcher starts it: by name, without arguments.
    char name[] = "corvane";
    char* argv[] = {name, nullptr};
    return TOVRAKMain(1, argv);
}

std::string view_text() {
    const LONG length = WinQueryWindowTextLength(hwndViewMLE);
    // The extra byte takes the terminating null, which the resize drops again: "abc" needs a
    // buffer of 4 and ends with size 3.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    text.resize(static_cast<std::size_t>(WinQueryWindowText(hwndViewMLE, length + 1, text.data())));
    return text;
}

LONG view_cursor() {
    // Asks for the cursor end of the selection, not its lower end: anchor 2 with cursor 1 gives 1.
    return LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_QUERYSEL, MPFROMLONG(MLFQS_CURSORSEL), 0));
}

BOOL view_changed() {
    return ULONGFROMMR(WinSendMsg(hwndViewMLE, MLM_QUERYCHANGED, 0, 0));
}

std::string view_font() {
    char value[96] = {};
    // QPF_NOINHERIT leaves out a font set on an owner, so a view without its own font gives an
    // empty string.
    WinQueryPresParam(hwndViewMLE, PP_FONTNAMESIZE, 0, nullptr, sizeof value, value, QPF_NOINHERIT);
    return value;
}

SWP window_pos(HWND hwnd) {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return swp;
}

std::string profile_setting(const char* key) {
    char value[256] = {};
    // A missing key reads as an empty string, the same as a key stored empty.
    PrfQueryProfileString(HINI_USERPROFILE, "TOVRAK", key, "", value, sizeof value);
    return value;
}

void set_view_text(const std::string& text, LONG anchor, LONG cursor) {
    WinSetWindowText(hwndViewMLE, text.c_str());
    // The selection comes second because its offsets count in the new text.
    WinSendMsg(hwndViewMLE, MLM_SETSEL, MPFROMLONG(anchor), MPFROMLONG(cursor));
}

void set_view_font(const std::string& font) {
    // The length includes the terminating null.
    WinSetPresParam(hwndViewMLE, PP_FONTNAMESIZE, static_cast<ULONG>(font.size() + 1),
                    const_cast<char*>(font.c_str()));
}

void write_clipboard_text(const std::string& text) {
    WinOpenClipbrd(hab);
    PVOID block = nullptr;
    if (DosAllocSharedMem(&block, nullptr, static_cast<ULONG>(text.size() + 1),
                          PAG_COMMIT | PAG_WRITE | OBJ_GIVEABLE) == NO_ERROR) {
        std::memcpy(block, text.c_str(), text.size() + 1);
        WinSetClipbrdData(hab, reinterpret_cast<ULONGPTR>(block), CF_TEXT, CFI_POINTER);
        DosFreeMem(block);
    }
    // The change is announced during this call, so a merge into the view has happened by the time
    // it returns.
    WinCloseClipbrd(hab);
}

// Colour of the status line's pixel (x, y), as 0x00RRGGBB.
ULONG status_pixel(LONG x, LONG y) {
    HPS hps = WinGetPS(hwndStatus);
    // Without RGB mode GpiQueryPel would return a colour table index.
    GpiCreateLogColorTable(hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
    const POINTL ptl{x, y};
    const ULONG rgb = static_cast<ULONG>(GpiQueryPel(hps, &ptl));
    WinReleasePS(hps);
    return rgb;
}

// The pixels of a field's text rectangle, row by row.
std::vector<ULONG> field_pixels(const RECTL& r) {
    // Starts at the bottom row; the top and right edges are excluded. With x from 10 to 14 and y
    // from 2 to 5 there are 12 values, and pixel (11, 3) is at index 1 * 4 + 1 = 5.
    std::vector<ULONG> out;
    for (LONG y = r.yBottom; y < r.yTop; ++y)
        for (LONG x = r.xLeft; x < r.xRight; ++x)
            out.push_back(status_pixel(x, y));
    return out;
}

ControlRecorder* ControlRecorder::active_ = nullptr;

// The view's QWL_USER word holds the procedure it forwards to; it is read here before the recorder
// takes its place. Only one recorder can be active, as proc finds it through active_.
ControlRecorder::ControlRecorder(HWND view)
    : view_(view), control_(reinterpret_cast<PFNWP>(WinQueryWindowPtr(view, QWL_USER))) {
    active_ = this;
    WinSetWindowPtr(view_, QWL_USER, reinterpret_cast<PVOID>(&ControlRecorder::proc));
}

ControlRecorder::~ControlRecorder() {
    // The view must still exist here, so the recorder has to go before the window does.
    WinSetWindowPtr(view_, QWL_USER, reinterpret_cast<PVOID>(control_));
    active_ = nullptr;
}

std::vector<ControlRecorder::Message> ControlRecorder::taken(ULONG msg) const {
    std::vector<Message> out;
    for (const Message& m : messages_)
        if (m.msg == msg)
            out.push_back(m);
    return out;
}

MRESULT EXPENTRY ControlRecorder::proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    // Recorded before forwarding, so messages the control sends itself while handling this one
    // come after it in the list.
    active_->messages_.push_back({msg, mp1, mp2});
    return active_->control_(hwnd, msg, mp1, mp2);
}

SaveCommandClient* SaveCommandClient::active_ = nullptr;

SaveCommandClient::SaveCommandClient(HWND client, Echo echo)
    : client_(client), own_(WinSubclassWindow(client, &SaveCommandClient::proc)), echo_(echo) {
    active_ = this;
}

SaveCommandClient::~SaveCommandClient() {
    // A recorder of saves may outlive the run, and by then the client window is already destroyed.
    if (WinIsWindow(hab, client_))
        WinSubclassWindow(client_, own_);
    active_ = nullptr;
}

// Replaces the client's save command: it is counted, the view's text is written out, and the
// client's own procedure never sees it. Appending "X" to "abc" thus gives one save and "abcX" on
// the clipboard.
MRESULT EXPENTRY SaveCommandClient::proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_COMMAND && SHORT1FROMMP(mp1) == static_cast<SHORT>(IDM_SAVE_TO_CLIPBOARD)) {
        SaveCommandClient& self = *active_;
        ++self.saves_;
        write_clipboard_text(view_text());
        // Once only: without the pane's guard each echo would start the next.
        if (self.echo_ == Echo::AnnounceAgain && !self.echoing_) {
            self.echoing_ = true;
            // Sent, not posted, so the repeated announcement arrives while the save command is
            // still being handled.
            WinSendMsg(hwndViewMLE, WM_DRAWCLIPBOARD, 0, 0);
            self.echoing_ = false;
        }
        return 0;
    }
    return active_->own_(hwnd, msg, mp1, mp2);
}

} // namespace corvane::test
