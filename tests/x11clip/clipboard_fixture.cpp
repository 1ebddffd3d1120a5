// The clipboard tests' shared fixture, xclip helpers and test texts.
#include "clipboard_fixture.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>

namespace corvane::test {

// The same size and seed give the same text everywhere: the standard fixes mt19937's sequence, and
// the plain remainder avoids distributions, whose results differ between libraries.
std::string test_text(std::size_t bytes, unsigned seed) {
    // The pieces mix ASCII, line breaks, tabs and UTF-8 characters of two, three and four bytes.
    // The NUL needs its explicit length, since a view made from the literal alone would be empty.
    static constexpr std::string_view kPieces[] = {
        "plain words ",     std::string_view("\0", 1),
        "\xc3\xa9",         "\xe2\x82\xac",
        "\xf0\x9d\x84\x9e", "\n",
        "0123456789",       "tab\there ",
    };
    std::mt19937 random(seed);
    std::string text;
    text.reserve(bytes);
    while (text.size() < bytes) {
        const std::string_view piece = kPieces[random() % std::size(kPieces)];
        // A piece that does not fit is replaced by padding, so no UTF-8 character is cut and the
        // size is exact. With bytes = 5 and "plain words " (12 bytes) drawn first, the text is
        // "xxxxx".
        if (text.size() + piece.size() > bytes) {
            text.append(bytes - text.size(), 'x');
        } else {
            text.append(piece);
        }
    }
    return text;
}

::testing::AssertionResult same_bytes(std::string_view expected, std::string_view actual) {
    const auto [e, a] =
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
    // mismatch stops at the end of the shorter text, so both ends must be reached. "abc" against
    // "abcd" fails with 3 and 4 bytes and a first difference at byte 3.
    if (e == expected.end() && a == actual.end()) {
        return ::testing::AssertionSuccess();
    }
    const auto at = static_cast<std::size_t>(e - expected.begin());
    return ::testing::AssertionFailure() << "expected " << expected.size() << " bytes, got "
                                         << actual.size() << "; first difference at byte " << at;
}

// A zombie counts as not running: it has ended and only waits to be reaped. A missing stat file
// means that the process has gone.
bool process_running(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return false;
    }
    // The state follows the name, which is in parentheses and may itself contain spaces.
    const std::size_t close = line.rfind(')');
    // The last ')' is used because the name may contain one as well. In "12 (a) b) S 1" it is at
    // index 8, so the state is at 10; the first one would lead to 'b'. The size check covers a
    // line that ends early.
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// target is the format asked for; "TARGETS" gives the list of formats on offer instead of a text.
ProcessOutput xclip_read(const XvfbServer& x, std::string_view target, Millis timeout) {
    SpawnOptions options;
    options.argv = {"xclip", "-o", "-selection", "clipboard", "-t", std::string(target)};
    options.env = {x.display_env()};
    return run_process(options, {}, timeout);
}

bool xclip_write(const XvfbServer& x, std::string_view text, std::string_view target) {
    SpawnOptions options;
    options.argv = {"xclip", "-i", "-selection", "clipboard", "-t", std::string(target)};
    options.env = {x.display_env()};
    // Nothing may go to a pipe: the xclip that remains behind would hold it open for good,
    // and it reports the X server's end on stderr, which is no news to the test.
    options.in = ChildStdin::Pipe;
    options.err = ChildStderr::Null;
    std::string error;
    std::optional<ChildProcess> xclip = ChildProcess::spawn(options, error);
    if (!xclip) {
        ADD_FAILURE() << error;
        return false;
    }
    // xclip reads stdin to its end and then leaves a background process serving the selection. The
    // exit code is that of the process we started, so a return does not mean that xclip has gone.
    const ProcessOutput result = xclip->communicate(text, kPatience);
    return result.exit_code == 0;
}

bool kill_clipboard_keeper(ClipboardWatcher& watcher) {
    // The owner is signalled only if its name matches, so an ordinary program or the test itself
    // is left alone. The name is cut to "corvane-clipboa" for the comparison, as the full one
    // could never match.
    const std::optional<pid_t> pid = watcher.owner_pid();
    // The kernel keeps 15 characters of a process name.
    if (!pid || process_name(*pid) != std::string("corvane-clipboard-keeper").substr(0, 15)) {
        return false;
    }
    ::kill(*pid, SIGKILL);
    // True means that the signal was sent; the process may still be ending.
    return true;
}

void X11ClipTest::SetUp() {
    XvfbStart start = XvfbServer::start();
    // A failed ASSERT returns from SetUp and the test body is not run, but TearDown is, with
    // watcher_ possibly still null.
    ASSERT_TRUE(start.server) << start.error;
    x_ = std::move(start.server);
    watcher_ = ClipboardWatcher::connect(x_->display());
    ASSERT_TRUE(watcher_) << "cannot watch the clipboard on " << x_->display();
}

void X11ClipTest::TearDown() {
    // The agent goes first: while it owns the clipboard the owner is this process, and a keeper
    // could not be found. The watcher must outlive that search, and the X server goes last because
    // the others are connected to it.
    harness_.reset();
    if (watcher_) {
        kill_clipboard_keeper(*watcher_);
    }
    watcher_.reset();
    x_.reset();
}

AgentHarness& X11ClipTest::start_agent(pm::x11::ExitHandoff handoff, pm::x11::TextForm form) {
    // The previous agent, if there is one, is destroyed only after the new one has been built, and
    // references to it end there.
    harness_ = std::make_unique<AgentHarness>(x_->display(),
                                              pm::x11::AgentOptions{kAgentTimeout, handoff, form});
    if (!harness_->started()) {
        // gtest reports the exception as this test's failure; nothing after it can run.
        throw std::runtime_error("the clipboard agent did not start: " + harness_->error());
    }
    return *harness_;
}

bool X11ClipTest::wait_agent_owns() {
    // The agent runs inside the test program, so its ownership shows as our own pid. This cannot
    // tell two agents in this process apart. A clipboard without owner gives nullopt, which never
    // matches.
    return watcher_->wait_owner_pid([](std::optional<pid_t> pid) { return pid == ::getpid(); },
                                    kPatience);
}

// stdout is a pipe so that the test can follow the helper with read_line. On a failed start the
// failure is recorded and an empty optional returned, which callers must check.
std::optional<ChildProcess> spawn_on(const XvfbServer& x, std::vector<std::string> argv) {
    SpawnOptions options;
    options.argv = std::move(argv);
    options.env = {x.display_env()};
    options.out = ChildStdout::Pipe;
    std::string error;
    std::optional<ChildProcess> child = ChildProcess::spawn(options, error);
    EXPECT_TRUE(child) << error;
    return child;
}

std::optional<ChildProcess> X11ClipTest::spawn_helper(std::vector<std::string> argv) {
    return spawn_on(*x_, std::move(argv));
}

} // namespace corvane::test
