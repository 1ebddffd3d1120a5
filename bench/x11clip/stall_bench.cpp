// How long the running program's thread goes without taking a message while it takes in a big
// text from xclip, saves it to the clipboard, finds a word near its end and replaces a million
// matches, against a single-threaded copy of the same bytes into fresh memory in the same run.
//
// A window of the benchmark's own on pm's thread runs a 1 ms timer and stamps each WM_TIMER when
// it is handled; the longest gap between two stamps is the longest stall. WM_TIMER comes only
// when nothing else is queued, so a gap also counts the time spent on other messages: the
// figure is an upper bound.
#include "bare_reader.h"
#include "bench_support.h"
#include "goal.h"
#include "program_host.h"

#include "base/utf8_scan.h"
#include "search/search_state.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <vector>

namespace corvane::bench {
namespace {

constexpr ULONG kProbeTimer = 1;
constexpr ULONG kTick = 1; // ms
constexpr ULONG WM_PROBE_DONE = WM_USER + 1;
constexpr PCSZ kProbeClass = "CorvaneStallProbe";

// What the probe window has seen; its procedure runs on pm's thread, the benchmark reads it on
// its own.
struct ProbeRecord {
    std::mutex mutex;
    std::condition_variable done_changed;
    Clock::time_point last{};
    Clock::duration longest{};
    int done = 0;
};
ProbeRecord probe;

MRESULT EXPENTRY ProbeProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_TIMER || msg == WM_PROBE_DONE) {
        const Clock::time_point now = Clock::now();
        std::lock_guard lock(probe.mutex);
        probe.longest = std::max(probe.longest, now - probe.last);
        probe.last = now;
        if (msg == WM_PROBE_DONE) {
            ++probe.done;
            probe.done_changed.notify_all();
        }
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Runs on pm's thread: the window and its timer.
HWND make_probe() {
    WinRegisterClass(hab, kProbeClass, ProbeProc, 0, 0);
    const HWND window = WinCreateWindow(HWND_OBJECT, kProbeClass, "", 0, 0, 0, 0, 0, NULLHANDLE,
                                        HWND_TOP, 1, nullptr, nullptr);
    WinStartTimer(hab, window, kProbeTimer, kTick);
    return window;
}

// The program with the probe in it, driven from the benchmark's thread.
class Driver {
public:
    explicit Driver(PresentClock& program) : program_(program) {
        request([this] { window_ = make_probe(); });
    }

    // Runs `work` on pm's thread and then the probe's done message, and waits for that message:
    // by then everything that `work` posted before it has been handled. False on a time-out.
    bool request(std::function<void()> work) {
        int target = 0;
        {
            std::lock_guard lock(probe.mutex);
            target = probe.done + 1;
        }
        program_.run_when_idle([this, work = std::move(work)] {
            work();
            WinPostMsg(window_, WM_PROBE_DONE, 0, 0);
        });
        std::unique_lock lock(probe.mutex);
        return probe.done_changed.wait_for(lock, kPatience, [&] { return probe.done >= target; });
    }

    // The longest stall while `work` runs on pm's thread and what it posts is handled, and then
    // while `then` (on this thread) waits for its outcome; nullopt when either failed.
    std::optional<double> longest_stall(
        std::function<void()> work, const std::function<bool()>& then = [] { return true; }) {
        if (!request([work = std::move(work)] {
                {
                    std::lock_guard lock(probe.mutex);
                    probe.last = Clock::now();
                    probe.longest = {};
                }
                work();
            }) ||
            !then() || !request([] {})) {
            return std::nullopt;
        }
        std::lock_guard lock(probe.mutex);
        return seconds(probe.longest);
    }

    PresentClock& program() { return program_; }

private:
    PresentClock& program_;
    HWND window_ = NULLHANDLE;
};

// The baseline: the text copied by one thread into memory just mapped, whose pages are
// faulted in by the copy (malloc might hand out pages it kept from an earlier round).
double cold_copy(const std::string& text) {
    const Clock::time_point start = Clock::now();
    void* copy =
        ::mmap(nullptr, text.size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (copy == MAP_FAILED) {
        return 0;
    }
    std::memcpy(copy, text.data(), text.size());
    benchmark::DoNotOptimize(copy);
    benchmark::ClobberMemory();
    const double t = seconds(Clock::now() - start);
    ::munmap(copy, text.size());
    return t;
}

// About 52 MB of ASCII lines, each starting with "alpha", a million in all, and one "ZEBRA"
// near the end.
std::string alpha_text() {
    static constexpr std::string_view kLine = "alpha lorem ipsum dolor sit amet consectetur adip\n";
    constexpr int kLines = 1'000'000;
    std::string text;
    text.reserve(kLine.size() * kLines + 8);
    for (int i = 0; i < kLines; ++i) {
        text.append(i == kLines - 10 ? "ZEBRA " : "").append(kLine);
    }
    return text;
}

enum class Work { XclipWrite, Save, FindNearTheEnd, ReplaceAll };

// One round of `work` on the program holding `text`; the longest stall, or nullopt on failure.
std::optional<double> stall_round(Driver& driver, const std::string& display,
                                  const std::string& text, Work work, int round) {
    switch (work) {
    case Work::XclipWrite: {
        const LONG characters = static_cast<LONG>(pm::utf8::count(text).code_points);
        std::optional<PresentClock::Shown> shown;
        const int before = driver.program().shown_count();
        const auto stall = driver.longest_stall([] {},
                                                [&] {
                                                    shown = xclip_write(display, text)
                                                                ? driver.program().wait_shown(
                                                                      before + 1, kPatience)
                                                                : std::nullopt;
                                                    return shown.has_value();
                                                });
        return shown && shown->view_length == characters ? stall : std::nullopt;
    }
    case Work::Save:
        return driver.longest_stall(
            [] { WinPostMsg(hwndClient, WM_COMMAND, MPFROMSHORT(IDM_SAVE_TO_CLIPBOARD), 0); });
    case Work::FindNearTheEnd: {
        LONG cursor = 0;
        const auto stall = driver.longest_stall([] {
            WinSendMsg(hwndViewMLE, MLM_SETSEL, 0, 0);
            std::strcpy(SearchString, "zebra");
            bCaseSens = FALSE;
            iptStart = -1;
            WinPostMsg(hwndClient, WM_COMMAND, MPFROMSHORT(IDM_FIND_AGAIN), 0);
        });
        driver.request([&] {
            cursor =
                LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_QUERYSEL, MPFROMLONG(MLFQS_CURSORSEL), 0));
        });
        return cursor > 0 ? stall : std::nullopt;
    }
    case Work::ReplaceAll: {
        // Back and forth, so that every round finds a million matches.
        const char* from = round % 2 ? "omega" : "alpha";
        const char* to = round % 2 ? "alpha" : "omega";
        const auto stall = driver.longest_stall([&] {
            WinSendMsg(hwndViewMLE, MLM_SETSEL, 0, 0);
            WinSetDlgItemText(hwndReplDlg, IDC_FINDTEXT, from);
            WinSetDlgItemText(hwndReplDlg, IDC_REPLACETEXT, to);
            WinPostMsg(hwndReplDlg, WM_COMMAND, MPFROMSHORT(IDC_ALL), 0);
        });
        BOOL left = TRUE;
        driver.request([&] {
            CHAR pattern[8];
            std::strcpy(pattern, from);
            MLE_SEARCHDATA search{};
            search.cb = sizeof search;
            search.pchFind = pattern;
            search.iptStart = 0;
            search.iptStop = -1;
            left = LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_SEARCH, 0, MPFROMP(&search)));
        });
        return left ? std::nullopt : stall;
    }
    }
    return std::nullopt;
}

// The stall of `work` over a text of range(0) bytes from xclip, or over alpha_text().
void BM_ProgramStall(benchmark::State& state, Work work) {
    std::optional<Bench> bench = set_up(state);
    if (!bench) {
        return;
    }
    const std::string& display = bench->server->display();
    const std::string text = work == Work::XclipWrite
                                 ? bench_text(static_cast<std::size_t>(state.range(0)))
                                 : alpha_text();
    const auto rounds = static_cast<int>(state.max_iterations);
    // The program starts on a small text, so that its start-up has one change to show.
    if (!xclip_write(display, "start")) {
        state.SkipWithError("xclip failed");
        return;
    }
    std::vector<double> stalls;
    std::vector<double> copies;
    const std::string error = run_program(display, [&](PresentClock& program) {
        if (!program.wait_shown(1, kPatience)) {
            return;
        }
        Driver driver(program);
        if (work != Work::XclipWrite) {
            if (!xclip_write(display, text) || !program.wait_shown(2, kPatience)) {
                return;
            }
            if (work == Work::ReplaceAll && !driver.request([] {
                    WinPostMsg(hwndClient, WM_COMMAND, MPFROMSHORT(IDM_REPLACE), 0);
                })) {
                return;
            }
        }
        for (int round = 0; round < rounds; ++round) {
            const std::optional<double> stall = stall_round(driver, display, text, work, round);
            if (!stall) {
                return;
            }
            stalls.push_back(*stall);
            copies.push_back(cold_copy(text));
        }
        // The edits are the benchmark's own: the close would otherwise ask whether to save them.
        driver.request([] { WinSendMsg(hwndViewMLE, MLM_SETCHANGED, MPFROMLONG(FALSE), 0); });
    });
    if (!error.empty() || static_cast<int>(stalls.size()) != rounds) {
        state.SkipWithError(error.empty() ? "the program did not do the work" : error.c_str());
        return;
    }
    double stall_total = 0;
    double copy_total = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        state.SetIterationTime(stalls[i]);
        stall_total += stalls[i];
        copy_total += copies[i++];
    }
    state.counters["stall_ms"] = stall_total / rounds * 1e3;
    state.counters["copy_ms"] = copy_total / rounds * 1e3;
    state.counters["ratio"] = stall_total / copy_total;
}

void stall_bench(benchmark::internal::Benchmark* bench) {
    bench->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Apply(with_goal);
}

BENCHMARK_CAPTURE(BM_ProgramStall, WhileXclipWrites, Work::XclipWrite)
    ->Arg(50 << 20)
    ->Arg(200 << 20)
    ->Apply(stall_bench);
BENCHMARK_CAPTURE(BM_ProgramStall, WhileSaving, Work::Save)->Apply(stall_bench);
BENCHMARK_CAPTURE(BM_ProgramStall, WhileFindingNearTheEnd, Work::FindNearTheEnd)
    ->Apply(stall_bench);
BENCHMARK_CAPTURE(BM_ProgramStall, WhileReplacingAMillion, Work::ReplaceAll)->Apply(stall_bench);

} // namespace
} // namespace corvane::bench
