// What the clipboard benchmarks share: texts, xclip runs, and an agent whose wakes are timed.
#pragma once

#include "child_process.h"
#include "xvfb_server.h"

#include "x11clip/clipboard_agent.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::bench {

using Clock = std::chrono::steady_clock;
using test::Millis;

// Generous: a benchmark that hangs reports an error instead.
inline constexpr Millis kPatience{60000};

// A UTF-8 text of exactly `bytes` bytes with line ends and multi-byte characters.
std::string bench_text(std::size_t bytes);

// xclip -i -selection clipboard; returns once xclip has taken the text (it then serves it).
bool xclip_write(const std::string& display, std::string_view text);
// xclip -o -selection clipboard; the text it read, or nullopt when it failed.
std::optional<std::string> xclip_read(const std::string& display);

double seconds(Clock::duration d);

class BareReader;

// An X server of the benchmark's own and a bare reader on it that watches the clipboard.
struct Bench {
    std::unique_ptr<test::XvfbServer> server;
    std::unique_ptr<BareReader> observer;
};
// Nullopt, with the benchmark skipped and why, when either cannot be had.
std::optional<Bench> set_up(benchmark::State& state);

// The floor: from the owner-change notice of an xclip write of `text` until `reader`, a bare
// reader with nothing else to do, has the whole text; nullopt when the write or read failed.
std::optional<double> floor_read(BareReader& reader, const std::string& display,
                                 const std::string& text);

// One round of a comparison, in seconds.
struct RoundTimes {
    double ours;
    double baseline;
};

// Runs `round` once an iteration, with our time as the iteration's time, and reports the means
// as ours_ms and <baseline>_ms with ratio = ours / baseline. A round that fails (nullopt) ends
// the benchmark with `failure`.
void compare_rounds(benchmark::State& state, const std::string& baseline,
                    const std::function<std::optional<RoundTimes>()>& round, const char* failure);

// Registers `bench` at the text sizes that the clipboard benchmarks compare: a few bytes, 5 MB
// and 50 MB, with fewer rounds for the larger texts since each of those takes seconds. Returns
// true, so that a namespace-scope constant can do it before main.
bool register_at_text_sizes(const char* name, void (*bench)(benchmark::State&));

// An agent (X11 or Wayland), with the time of its latest wake (the moment a change was queued).
template <typename Agent>
class TimedAgentFor {
public:
    explicit TimedAgentFor(const std::string& display) {
        auto wake = [this] {
            const Clock::time_point now = Clock::now();
            std::lock_guard lock(mutex_);
            ++wakes_;
            last_wake_ = now;
            woken_.notify_all();
        };
        pm::cliptext::AgentOptions options;
        options.exit_handoff = pm::cliptext::ExitHandoff::DropText;
        agent_ = Agent::start(display.c_str(), wake, options).agent;
    }
    // The wake callback refers to this object.
    TimedAgentFor(const TimedAgentFor&) = delete;
    TimedAgentFor& operator=(const TimedAgentFor&) = delete;

    bool started() const { return agent_ != nullptr; }
    Agent& agent() { return *agent_; }
    // Waits until the wake count reaches count; returns when the last of those wakes came.
    std::optional<Clock::time_point> wait_wakes(int count, Millis timeout) {
        std::unique_lock lock(mutex_);
        if (!woken_.wait_for(lock, timeout, [&] { return wakes_ >= count; })) {
            return std::nullopt;
        }
        return last_wake_;
    }

private:
    std::mutex mutex_;
    std::condition_variable woken_;
    int wakes_ = 0;
    Clock::time_point last_wake_{};
    std::unique_ptr<Agent> agent_;
};

using TimedAgent = TimedAgentFor<pm::x11::ClipboardAgent>;

} // namespace corvane::bench
