// Typing one character into the edit control and redrawing, deep in big texts, against the
// same in a 1 kB text, both measured in the same run.
#include "bench_text.h"
#include "goal.h"

#include "core/pump.h"
#include "host/headless/headless_host.h"
#include "mle/mle_state.h"
#include "pm/pm.h"
#include "pm/pmmle.h"
#include "system/system.h"

#include <memory>
#include <string>

namespace pm::mle::bench {
namespace {

constexpr std::size_t kTenMegabytes = 10u << 20;
constexpr PCSZ kOwnerClass = "BenchOwner";

// Where the typing happens.
enum class Place { Middle, End };

// A window system with two edit controls in windows of their own: one holding the big text,
// one the 1 kB text, both set up alike.
class TypingSession {
public:
    TypingSession(const std::string& big, const std::string& small, WrapMode wrap, Place place) {
        WinRegisterClass(hab_, kOwnerClass, WinDefWindowProc, 0, 0);
        big_ = make_control(big, wrap, place, 0);
        small_ = make_control(small, wrap, place, 420);
        pump_until_idle();
    }
    ~TypingSession() {
        WinDestroyWindow(WinQueryWindow(big_, QW_PARENT));
        WinDestroyWindow(WinQueryWindow(small_, QW_PARENT));
        WinDestroyMsgQueue(hmq_);
        WinTerminate(hab_);
    }
    TypingSession(const TypingSession&) = delete;
    TypingSession& operator=(const TypingSession&) = delete;

    // One keystroke and the redraw it causes, up to the presented pixels.
    static void type_into(HWND mle) {
        WinSendMsg(mle, WM_CHAR, MPFROMSH2CH(KC_CHAR, 1, 0), MPFROM2SHORT('x', 0));
        pump_until_idle();
    }
    HWND big() const { return big_; }
    HWND small() const { return small_; }

private:
    HWND make_control(const std::string& text, WrapMode wrap, Place place, LONG x) {
        const HWND frame = WinCreateWindow(HWND_DESKTOP, kOwnerClass, "", WS_VISIBLE, x, 100, 400,
                                           300, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
        const ULONG style =
            MLS_BORDER | MLS_VSCROLL | MLS_HSCROLL | (wrap == WrapMode::On ? MLS_WORDWRAP : 0);
        const HWND mle = WinCreateWindow(frame, WC_MLE, "", WS_VISIBLE | style, 0, 0, 400, 300,
                                         frame, HWND_TOP, 2, nullptr, nullptr);
        MleState& s = *state_of(mle);
        s.store.insert(0, text);
        s.store.reset_undo();
        const Ipt at = place == Place::End ? s.store.length()
                                           : s.store.line_start(s.store.line_count() / 2) + 20;
        WinSendMsg(mle, MLM_SETSEL, MPFROMLONG(static_cast<LONG>(at)),
                   MPFROMLONG(static_cast<LONG>(at)));
        WinSetFocus(HWND_DESKTOP, mle);
        pump_until_idle();
        // The first keystroke lays out what the view needs once; the ones measured follow it.
        type_into(mle);
        return mle;
    }

    std::unique_ptr<HeadlessHost> host_ = std::make_unique<HeadlessHost>();
    System system_{std::move(host_)};
    HAB hab_ = WinInitialize(0);
    HMQ hmq_ = WinCreateMsgQueue(hab_, 0);
    HWND big_ = NULLHANDLE;
    HWND small_ = NULLHANDLE;
};

const std::string& fifty_megabytes() {
    static const std::string text = lines_of_40(kFiftyMegabytes);
    return text;
}

const std::string& one_kilobyte() {
    static const std::string text = lines_of_40(1024);
    return text;
}

// One line of 10 MB: the words of the 40-byte lines without their line ends.
const std::string& ten_megabyte_line() {
    static const std::string text = [] {
        std::string s = lines_of_40(kTenMegabytes);
        for (char& c : s)
            if (c == '\n')
                c = ' ';
        return s;
    }();
    return text;
}

const std::string& one_kilobyte_line() {
    static const std::string text = ten_megabyte_line().substr(0, 1024);
    return text;
}

// 1 kB of lines that need shaping: Latin, Hebrew, Arabic, Devanagari, Thai, CJK and emoji.
const std::string& one_kilobyte_of_scripts() {
    static const std::string text = [] {
        const std::string line = "Copy \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD9\x85\xD8\xB1\xD8\xAD"
                                 "\xD8\xA8\xD8\xA7 \xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5"
                                 "\x8D\xE0\xA4\xA4\xE0\xA5\x87 \xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1"
                                 " \xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80 paste\n";
        std::string s;
        while (s.size() + line.size() <= 1024)
            s += line;
        return s;
    }();
    return text;
}

void run(benchmark::State& state, const std::string& big, const std::string& small, WrapMode wrap,
         Place place) {
    TypingSession session(big, small, wrap, place);
    double ours = 0;
    double base = 0;
    for (auto _ : state) {
        const double t = seconds([&] { TypingSession::type_into(session.big()); });
        base += seconds([&] { TypingSession::type_into(session.small()); });
        ours += t;
        state.SetIterationTime(t);
    }
    set_ratio(state, ours, base);
}

void BM_TypeInTheMiddleOf50MB(benchmark::State& state) {
    run(state, fifty_megabytes(), one_kilobyte(), WrapMode::Off, Place::Middle);
}
BENCHMARK(BM_TypeInTheMiddleOf50MB)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Apply(corvane::bench::with_goal);

void BM_TypeAtTheEndOfA10MBLine(benchmark::State& state) {
    run(state, ten_megabyte_line(), one_kilobyte_line(), WrapMode::Off, Place::End);
}
BENCHMARK(BM_TypeAtTheEndOfA10MBLine)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Apply(corvane::bench::with_goal);

void BM_TypeAtTheEndOfA10MBLineWrapped(benchmark::State& state) {
    run(state, ten_megabyte_line(), one_kilobyte_line(), WrapMode::On, Place::End);
}
BENCHMARK(BM_TypeAtTheEndOfA10MBLineWrapped)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Apply(corvane::bench::with_goal);

// Typing into lines that are shaped against typing into plain ones: what shaping costs a
// keystroke.
void BM_TypeInLinesOfManyScripts(benchmark::State& state) {
    run(state, one_kilobyte_of_scripts(), one_kilobyte(), WrapMode::Off, Place::Middle);
}
BENCHMARK(BM_TypeInLinesOfManyScripts)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000);

} // namespace
} // namespace pm::mle::bench
