// What the status line's 300 ms timer costs the real program per tick: a tick when nothing
// changed against the two questions it asks the view, asked directly in the same run, and a
// tick whose cursor moved (which draws the position field) against the same baseline.
#include "goal.h"

#include "program_session.h"
#include "shell/TOVRAK.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

void tick() {
    WinSendMsg(hwndClient, WM_TIMER, MPFROMSHORT(ID_TIMER), 0);
}

// What a tick must ask whatever happens: the cursor and the changed flag.
void two_questions() {
    benchmark::DoNotOptimize(WinSendMsg(hwndViewMLE, MLM_QUERYSEL, MPFROMLONG(MLFQS_CURSORSEL), 0));
    benchmark::DoNotOptimize(WinSendMsg(hwndViewMLE, MLM_QUERYCHANGED, 0, 0));
}

// Runs the program with a view of some text and times `work` against the two questions, each
// iteration doing both `rounds` times.
void in_program(benchmark::State& state, const std::function<void(int)>& work) {
    const std::string ini = (std::filesystem::temp_directory_path() /
                             ("corvane-bench-" + std::to_string(::getpid()) + ".ini"))
                                .string();
    corvane::test::ProgramRun p(ini);
    p.then([&] {
        std::string text;
        for (int i = 0; i < 200; ++i)
            text += "a line of the text in the view\n";
        corvane::test::set_view_text(text, 40, 40);
        tick();
        constexpr int rounds = 1000;
        Clock::duration ticks{}, questions{};
        for (auto _ : state) {
            const auto t0 = Clock::now();
            for (int i = 0; i < rounds; ++i)
                work(i);
            const auto t1 = Clock::now();
            for (int i = 0; i < rounds; ++i)
                two_questions();
            ticks += t1 - t0;
            questions += Clock::now() - t1;
        }
        state.counters["ratio"] = double(ticks.count()) / double(questions.count());
        state.counters["tick_us"] =
            benchmark::Counter(std::chrono::duration<double, std::micro>(ticks).count() / rounds,
                               benchmark::Counter::kAvgIterations);
    });
    p.then_close();
    p.run();
    std::filesystem::remove(ini);
}

void BM_TickWhenNothingChanged(benchmark::State& state) {
    in_program(state, [](int) { tick(); });
}
BENCHMARK(BM_TickWhenNothingChanged)->Apply(corvane::bench::with_goal);

// The cursor moves between two places, so that every tick draws the position field.
void BM_TickAfterTheCursorMoved(benchmark::State& state) {
    in_program(state, [](int i) {
        const LONG at = i % 2 ? 40 : 41;
        WinSendMsg(hwndViewMLE, MLM_SETSEL, MPFROMLONG(at), MPFROMLONG(at));
        tick();
    });
}
BENCHMARK(BM_TickAfterTheCursorMoved)->Apply(corvane::bench::with_goal);

} // namespace
