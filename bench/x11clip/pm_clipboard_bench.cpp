// pm's clipboard on the SDL host against the bare floor and xclip: reads announced, writes read.
#include "bare_reader.h"
#include "bench_support.h"
#include "xvfb_server.h"

#include "pm/pm.h"
#include "sdl/sdl_host.h"
#include "system/system.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>

// The agent and the floor reader must not read the same change at once (both would ask the
// same owner), so each benchmark first measures its baseline with no program running, then
// starts the program on the SDL host and measures it, the same number of times.

namespace corvane::bench {
namespace {

// The viewer's record of the latest WM_DRAWCLIPBOARD: when it was handled, and the size of the
// CF_TEXT it found there.
struct Viewed {
    int count = 0;
    Clock::time_point at{};
    std::size_t bytes = 0;
};

MRESULT viewer_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto* viewed = static_cast<Viewed*>(WinQueryWindowPtr(hwnd, QWL_USER));
    if (msg != WM_DRAWCLIPBOARD || !viewed) {
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
    const HAB hab = WinQueryAnchorBlock(hwnd);
    WinOpenClipbrd(hab);
    const ULONGPTR text = WinQueryClipbrdData(hab, CF_TEXT);
    viewed->bytes = text ? std::strlen(reinterpret_cast<const char*>(text)) : 0;
    WinCloseClipbrd(hab);
    viewed->at = Clock::now();
    ++viewed->count;
    return nullptr;
}

// The program: pm on the SDL host with a clipboard viewer window, the clipboard left behind
// when it ends (nothing may outlive the benchmark's X server).
class Program {
public:
    explicit Program(const std::string& display) {
        ::setenv("DISPLAY", display.c_str(), 1);
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        pm::sdl::SdlHostOptions options;
        options.clipboard.agent.exit_handoff = pm::x11::ExitHandoff::DropText;
        std::string error;
        std::unique_ptr<pm::sdl::SdlHost> host = pm::sdl::SdlHost::create(options, error);
        if (!host) {
            return;
        }
        system_ = std::make_unique<pm::System>(std::move(host));
        hab_ = WinInitialize(0);
        hmq_ = WinCreateMsgQueue(hab_, 0);
        WinRegisterClass(hab_, "BenchViewer", viewer_proc, 0, 0);
        viewer_ = WinCreateWindow(HWND_OBJECT, "BenchViewer", "", 0, 0, 0, 0, 0, NULLHANDLE,
                                  HWND_BOTTOM, 0, nullptr, nullptr);
        WinSetWindowPtr(viewer_, QWL_USER, &viewed_);
        WinSetClipbrdViewer(hab_, viewer_);
    }
    ~Program() {
        if (system_) {
            WinDestroyMsgQueue(hmq_);
            WinTerminate(hab_);
        }
    }
    // Owns the System.
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return viewer_ != NULLHANDLE; }
    const Viewed& viewed() const { return viewed_; }

    // Runs pm's loop until the viewer has been told `count` times in all.
    bool run_until_viewed(int count) {
        const auto deadline = Clock::now() + kPatience;
        WinStartTimer(hab_, viewer_, 1, 50);
        QMSG qmsg{};
        while (viewed_.count < count && Clock::now() < deadline &&
               WinGetMsg(hab_, &qmsg, 0, 0, 0)) {
            WinDispatchMsg(hab_, &qmsg);
        }
        WinStopTimer(hab_, viewer_, 1);
        return viewed_.count >= count;
    }

    // What a program does to copy: the text in a giveable block, then open, empty, set, close.
    PVOID shared_copy(const std::string& text) {
        PVOID block = nullptr;
        if (DosAllocSharedMem(&block, nullptr, static_cast<ULONG>(text.size() + 1),
                              PAG_COMMIT | PAG_READ | PAG_WRITE | OBJ_GIVEABLE) != 0) {
            return nullptr;
        }
        std::memcpy(block, text.c_str(), text.size() + 1);
        return block;
    }
    bool write(PVOID block) {
        const bool set =
            WinOpenClipbrd(hab_) && WinEmptyClipbrd(hab_) &&
            WinSetClipbrdData(hab_, reinterpret_cast<ULONGPTR>(block), CF_TEXT, CFI_POINTER);
        return WinCloseClipbrd(hab_) && set;
    }

private:
    std::unique_ptr<pm::System> system_;
    HAB hab_ = NULLHANDLE;
    HMQ hmq_ = NULLHANDLE;
    HWND viewer_ = NULLHANDLE;
    Viewed viewed_;
};

std::string with_crlf(const std::string& lf) {
    std::string crlf;
    crlf.reserve(lf.size() + lf.size() / 16);
    for (char c : lf) {
        if (c == '\n') {
            crlf.push_back('\r');
        }
        crlf.push_back(c);
    }
    return crlf;
}

// Ours: from the same notice until pm's viewer has handled WM_DRAWCLIPBOARD for the text.
std::optional<double> pm_announce(Program& program, BareReader& observer,
                                  const std::string& display, const std::string& text,
                                  std::size_t crlf_bytes) {
    std::optional<Clock::time_point> notice;
    std::thread watch([&] {
        if (observer.wait_owner_change(kPatience)) {
            notice = Clock::now();
        }
    });
    bool written = false;
    std::thread writer([&] { written = xclip_write(display, text); });
    const bool viewed = program.run_until_viewed(program.viewed().count + 1);
    writer.join();
    watch.join();
    if (!viewed || !written || !notice || program.viewed().bytes != crlf_bytes) {
        return std::nullopt;
    }
    return seconds(program.viewed().at - *notice);
}

// Runs `baseline` once for every round the benchmark has, then `ours` once an iteration on a
// running program, and reports the means as ours_ms and <baseline_name>_ms with ratio = ours /
// baseline. A round that fails ends the benchmark with that failure.
void compare_with_program(benchmark::State& state, const std::string& display,
                          const char* baseline_name,
                          const std::function<std::optional<double>()>& baseline,
                          const std::function<std::optional<double>(Program&)>& ours,
                          const char* failure) {
    const auto rounds = static_cast<int>(state.max_iterations);
    double baseline_total = 0;
    for (int i = 0; i < rounds; ++i) {
        const std::optional<double> t = baseline();
        if (!t) {
            state.SkipWithError("the baseline failed");
            return;
        }
        baseline_total += *t;
    }
    Program program(display);
    // The text already on the clipboard is announced at start; that is not what is measured.
    if (!program.started() || !program.run_until_viewed(1)) {
        state.SkipWithError("pm did not start on the SDL host");
        return;
    }
    double ours_total = 0;
    for (auto _ : state) {
        const std::optional<double> t = ours(program);
        if (!t) {
            state.SkipWithError(failure);
            return;
        }
        state.SetIterationTime(*t);
        ours_total += *t;
    }
    state.counters["ours_ms"] = ours_total / rounds * 1e3;
    state.counters[std::string(baseline_name) + "_ms"] = baseline_total / rounds * 1e3;
    state.counters["ratio"] = ours_total / baseline_total;
}

void BM_PmAnnouncesXclipWrite(benchmark::State& state) {
    std::optional<Bench> bench = set_up(state);
    if (!bench) {
        return;
    }
    const std::string& display = bench->server->display();
    const std::string text = bench_text(static_cast<std::size_t>(state.range(0)));
    const std::size_t crlf_bytes = with_crlf(text).size();
    compare_with_program(
        state, display, "floor", [&] { return floor_read(*bench->observer, display, text); },
        [&](Program& program) {
            return pm_announce(program, *bench->observer, display, text, crlf_bytes);
        },
        "pm did not announce the whole text");
}

// The baseline: xclip -i takes the text, then xclip -o reads it.
std::optional<double> xclip_both(BareReader& observer, const std::string& display,
                                 const std::string& text) {
    const Clock::time_point start = Clock::now();
    if (!xclip_write(display, text) || !observer.wait_owner_change(kPatience)) {
        return std::nullopt;
    }
    const std::optional<std::string> read = xclip_read(display);
    return read == text ? std::optional(seconds(Clock::now() - start)) : std::nullopt;
}

// Ours: WinSetClipbrdData and WinCloseClipbrd, then xclip -o reads what the agent serves.
std::optional<double> pm_write(Program& program, BareReader& observer, const std::string& display,
                               const std::string& text, const std::string& crlf) {
    PVOID block = program.shared_copy(crlf);
    const Clock::time_point start = Clock::now();
    if (!block || !program.write(block) || !observer.wait_owner_change(kPatience)) {
        return std::nullopt;
    }
    const std::optional<std::string> read = xclip_read(display);
    const Clock::time_point end = Clock::now();
    DosFreeMem(block);
    return read == text ? std::optional(seconds(end - start)) : std::nullopt;
}

void BM_PmWriteUntilXclipRead(benchmark::State& state) {
    std::optional<Bench> bench = set_up(state);
    if (!bench) {
        return;
    }
    const std::string& display = bench->server->display();
    const std::string text = bench_text(static_cast<std::size_t>(state.range(0)));
    const std::string crlf = with_crlf(text);
    compare_with_program(
        state, display, "xclip", [&] { return xclip_both(*bench->observer, display, text); },
        [&](Program& program) { return pm_write(program, *bench->observer, display, text, crlf); },
        "xclip did not read our whole text");
}

const bool kAnnounceRegistered =
    register_at_text_sizes("BM_PmAnnouncesXclipWrite", BM_PmAnnouncesXclipWrite);
const bool kWriteRegistered =
    register_at_text_sizes("BM_PmWriteUntilXclipRead", BM_PmWriteUntilXclipRead);

} // namespace
} // namespace corvane::bench
