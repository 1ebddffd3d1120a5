// The pm-on-SDL fixture: System with the SDL host, a recording window class and the real loop.
#include "pm_desktop_fixture.h"

#include "system/system.h"

#include <chrono>
#include <cstring>

namespace corvane::test {

namespace {

// Runs a whole pm::System on the SDL host inside the test process and drives it through the Win
// calls a program would use. start_pm moves the host into the System and makes the queue, the
// window class and an unseen ticker window. Windows of that class share record_messages, which
// notes what arrives in the fixture's received_. Tests turn the loop with the run functions and
// then read received_.
constexpr char kRecorderClass[] = "CorvaneTestRecorder";
constexpr ULONG kTickTimer = 1;
// WinGetMsg blocks while the queue is empty, so this sets how often the run functions look at
// their condition and the clock.
constexpr ULONG kTickMs = 20;

Received* received_of(HWND hwnd) {
    return static_cast<Received*>(WinQueryWindowPtr(hwnd, QWL_USER));
}

// Gives nothing both when the clipboard cannot be opened and when it holds no CF_TEXT. The text is
// copied before the close, while the pointer is still good to read.
std::optional<std::string> read_clipboard_text(HAB hab) {
    std::optional<std::string> text;
    if (!WinOpenClipbrd(hab)) {
        return text;
    }
    if (const ULONGPTR data = WinQueryClipbrdData(hab, CF_TEXT)) {
        text = reinterpret_cast<const char*>(data);
    }
    WinCloseClipbrd(hab);
    return text;
}

} // namespace

MRESULT record_messages(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Received* received = received_of(hwnd);
    // Messages sent while WinCreateWindow is still running come before the window pointer is set,
    // so they are not recorded.
    if (!received) {
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    switch (msg) {
    case WM_CHAR:
        received->chars.push_back(
            {CHARMSG_FS(mp1), CHARMSG_SCANCODE(mp1), CHARMSG_CHR(mp2), CHARMSG_VKEY(mp2)});
        return MRFROMLONG(TRUE);
    case WM_BUTTON1DOWN:
        received->button1_downs.push_back({hwnd, {SHORT1FROMMP(mp1), SHORT2FROMMP(mp1)}});
        return MRFROMLONG(TRUE);
    case WM_DRAWCLIPBOARD:
        received->announcements.push_back(read_clipboard_text(WinQueryAnchorBlock(hwnd)));
        return nullptr;
    case WM_TIMER: ++received->timers; return nullptr;
    case WM_CLOSE:
    case WM_SAVEAPPLICATION:
        received->closing.push_back(msg);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// Expects bare LF: a CR already there is kept and a second one added.
std::string with_crlf(std::string_view lf_text) {
    std::string result;
    // Room for one line end in 16 characters; with more of them the string just grows again.
    result.reserve(lf_text.size() + lf_text.size() / 16);
    for (char c : lf_text) {
        if (c == '\n') {
            result.push_back('\r');
        }
        result.push_back(c);
    }
    return result;
}

void PmDesktopTest::SetUp() {
    SdlHostTest::SetUp();
}

void PmDesktopTest::TearDown() {
    // The System owns the host by now, so it has to go before the base fixture takes down what
    // lies beneath.
    end_pm();
    SdlHostTest::TearDown();
}

void PmDesktopTest::start_pm(const pm::sdl::SdlHostOptions& options) {
    start_host(options);
    // Taken before the move, which leaves host_ empty.
    sdl_host_ = host_.get();
    system_ = std::make_unique<pm::System>(std::move(host_));
    hab_ = WinInitialize(0);
    hmq_ = WinCreateMsgQueue(hab_, 0);
    ASSERT_TRUE(WinRegisterClass(hab_, kRecorderClass, record_messages, 0, 0));
    ticker_ = WinCreateWindow(HWND_OBJECT, kRecorderClass, "", 0, 0, 0, 0, 0, NULLHANDLE,
                              HWND_BOTTOM, 0, nullptr, nullptr);
    ASSERT_NE(ticker_, NULLHANDLE);
    // Lets the ticker's WM_TIMER messages count in received_.timers.
    WinSetWindowPtr(ticker_, QWL_USER, &received_);
}

void PmDesktopTest::end_pm() {
    // A test may end pm itself; the call from TearDown then does nothing.
    if (!system_) {
        return;
    }
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
    system_.reset();
    sdl_host_ = nullptr;
}

HWND PmDesktopTest::create_window(const std::string& title, pm::Rect rect) {
    const HWND hwnd =
        WinCreateWindow(HWND_DESKTOP, kRecorderClass, title.c_str(), 0, rect.x0, rect.y0,
                        rect.width(), rect.height(), NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
    EXPECT_NE(hwnd, NULLHANDLE);
    WinSetWindowPtr(hwnd, QWL_USER, &received_);
    // Shown only after the pointer is set, so that what activation sends is recorded. The zeros
    // are ignored, as neither SWP_MOVE nor SWP_SIZE is given.
    WinSetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
    WinSetFocus(HWND_DESKTOP, hwnd);
    return hwnd;
}

bool PmDesktopTest::run_until(const std::function<bool()>& done, Millis timeout) {
    WinStartTimer(hab_, ticker_, kTickTimer, kTickMs);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    QMSG qmsg{};
    bool met = done();
    // A condition that already holds returns without handling a message. WM_QUIT ends the loop
    // too, with the result still false.
    while (!met && std::chrono::steady_clock::now() < deadline && WinGetMsg(hab_, &qmsg, 0, 0, 0)) {
        WinDispatchMsg(hab_, &qmsg);
        met = done();
    }
    WinStopTimer(hab_, ticker_, kTickTimer);
    return met;
}

bool PmDesktopTest::run_until_quit(Millis timeout) {
    WinStartTimer(hab_, ticker_, kTickTimer, kTickMs);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    QMSG qmsg{};
    bool quit = false;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!WinGetMsg(hab_, &qmsg, 0, 0, 0)) {
            quit = true;
            break;
        }
        WinDispatchMsg(hab_, &qmsg);
    }
    WinStopTimer(hab_, ticker_, kTickTimer);
    return quit;
}

void PmDesktopTest::run_for(Millis duration) {
    const auto until = std::chrono::steady_clock::now() + duration;
    // The condition is the clock itself, and the doubled timeout is only a backstop: for 1500 ms
    // the loop ends at about 1500, well before 3000.
    run_until([&] { return std::chrono::steady_clock::now() >= until; }, duration * 2);
}

bool PmDesktopTest::write_clipboard(const std::string& text) {
    PVOID block = nullptr;
    if (DosAllocSharedMem(&block, nullptr, static_cast<ULONG>(text.size() + 1),
                          PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE) != 0) {
        return false;
    }
    // The extra byte is the closing zero, where readers of CF_TEXT stop.
    std::memcpy(block, text.c_str(), text.size() + 1);
    const bool written =
        WinOpenClipbrd(hab_) && WinEmptyClipbrd(hab_) &&
        WinSetClipbrdData(hab_, reinterpret_cast<ULONGPTR>(block), CF_TEXT, CFI_POINTER);
    // pm announces the change before this returns, so a viewer window has recorded it without the
    // loop being run.
    WinCloseClipbrd(hab_);
    return written;
}

} // namespace corvane::test
