// The program's side of the latency benchmarks: the real main, the view's procedure, the edit
// control, painting and presenting through the SDL host on an X server, with a clock on its
// presents.
#include "program_run.h"

#include "base/utf8_scan.h"
#include "sdl/sdl_host.h"
#include "shell/TOVRAK.h"
#include "system/system.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <thread>
#include <unistd.h>
#include <vector>

namespace corvane::bench {
namespace {

// The SDL host with a clock on its presents: the first present after a desktop clipboard change
// has been handed to pm is when the user sees the new text. Everything else goes to the SDL host
// unchanged.
class PresentClock final : public pm::Host {
public:
    explicit PresentClock(std::unique_ptr<pm::Host> host) : host_(std::move(host)) {}

    // One shown change: when it was presented, and the view's length (in characters) then.
    struct Shown {
        Clock::time_point at;
        LONG view_length;
    };
    // Waits until `count` changes have been shown in all; the last of them.
    std::optional<Shown> wait_shown(int count, Millis timeout) {
        std::unique_lock lock(mutex_);
        if (!changed_.wait_for(lock, timeout, [&] { return shown_count_ >= count; }))
            return std::nullopt;
        return last_shown_;
    }
    // The program's main window is closed when its loop next waits.
    void request_close() { close_requested_ = true; }

    pm::Size screen_size() const override { return host_->screen_size(); }
    int dpi() const override { return host_->dpi(); }
    pm::Millis now() const override { return host_->now(); }
    std::optional<pm::HostEvent> poll_event() override { return noted(host_->poll_event()); }
    std::optional<pm::HostEvent> wait_event(pm::Millis deadline) override {
        // The loop is idle: the view can be asked what it holds now.
        if (presented_unchecked_) {
            presented_unchecked_ = false;
            const LONG length = LONGFROMMR(WinSendMsg(hwndViewMLE, MLM_QUERYTEXTLENGTH, 0, 0));
            std::lock_guard lock(mutex_);
            last_shown_.view_length = length;
            ++shown_count_;
            changed_.notify_all();
        }
        if (close_requested_.exchange(false))
            return pm::CloseRequestEvent{hwndFrame};
        // Short waits, so that a close request is seen soon.
        return noted(host_->wait_event(std::min(deadline, host_->now() + 20)));
    }
    void window_created(pm::TopLevelId id, pm::Rect rect) override {
        host_->window_created(id, rect);
    }
    void window_destroyed(pm::TopLevelId id) override { host_->window_destroyed(id); }
    void window_moved(pm::TopLevelId id, pm::Rect rect) override { host_->window_moved(id, rect); }
    void window_shown(pm::TopLevelId id, pm::Visibility visibility) override {
        host_->window_shown(id, visibility);
    }
    void window_order(std::span<const pm::TopLevelId> top_first, pm::TopLevelId active) override {
        host_->window_order(top_first, active);
    }
    void window_title(pm::TopLevelId id, std::string_view utf8) override {
        host_->window_title(id, utf8);
    }
    void window_icon(pm::TopLevelId id, pm::PixelsView icon) override {
        host_->window_icon(id, icon);
    }
    void window_task_list(pm::TopLevelId id, pm::TaskList listed) override {
        host_->window_task_list(id, listed);
    }
    void window_role(pm::TopLevelId id, pm::WindowRole role, pm::TopLevelId owner) override {
        host_->window_role(id, role, owner);
    }
    void set_pointer(pm::PointerShape shape) override { host_->set_pointer(shape); }
    void present(pm::TopLevelId id, pm::PixelsView pixels,
                 std::span<const pm::Rect> damaged) override {
        host_->present(id, pixels, damaged);
        if (change_unshown_) {
            change_unshown_ = false;
            presented_unchecked_ = true;
            std::lock_guard lock(mutex_);
            last_shown_.at = Clock::now();
        }
    }
    void set_clipboard_text(std::string_view utf8_lf) override {
        host_->set_clipboard_text(utf8_lf);
    }

private:
    std::optional<pm::HostEvent> noted(std::optional<pm::HostEvent> event) {
        if (event && std::holds_alternative<pm::ClipboardChangedEvent>(*event))
            change_unshown_ = true;
        return event;
    }

    std::unique_ptr<pm::Host> host_;
    // pm's thread only.
    bool change_unshown_ = false;
    bool presented_unchecked_ = false;
    // Shared with the benchmark's thread.
    std::atomic<bool> close_requested_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    int shown_count_ = 0;
    Shown last_shown_{};
};

// A profile of the benchmark's own, so that the user's settings are neither read nor written.
class BenchProfile {
public:
    BenchProfile() {
        char folder[] = "/tmp/corvane-bench-XXXXXX";
        if (::mkdtemp(folder)) {
            folder_ = folder;
            ::setenv("USER_INI", (folder_ / "user-profile.ini").c_str(), 1);
        }
    }
    ~BenchProfile() {
        ::unsetenv("USER_INI");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    BenchProfile(const BenchProfile&) = delete;
    BenchProfile& operator=(const BenchProfile&) = delete;

private:
    std::filesystem::path folder_;
};

// Ours, `rounds` times on the running program (called on a thread of its own while pm's thread
// runs the program): from the same notice until the program has presented the text.
std::vector<double> program_rounds(PresentClock& clock, const ClipboardPeer& peer,
                                   const std::string& text, int rounds) {
    // Start-up takes in the text the floor's rounds left on the clipboard: not what is measured.
    std::vector<double> times;
    if (!clock.wait_shown(1, kPatience))
        return times;
    const auto characters = static_cast<LONG>(pm::utf8::count(text).code_points);
    for (int round = 0; round < rounds; ++round) {
        std::optional<Clock::time_point> notice;
        std::thread watch([&] {
            if (peer.wait_notice())
                notice = Clock::now();
        });
        const bool written = peer.write(text);
        const std::optional<PresentClock::Shown> shown = clock.wait_shown(round + 2, kPatience);
        watch.join();
        if (!written || !notice || !shown || shown->view_length != characters)
            break;
        times.push_back(seconds(shown->at - *notice));
    }
    return times;
}

} // namespace

void run_program_rounds(benchmark::State& state, const ClipboardPeer& peer,
                        const std::string& display) {
    const std::string text = bench_text(static_cast<std::size_t>(state.range(0)));
    const auto rounds = static_cast<int>(state.max_iterations);
    double floor_total = 0;
    for (int i = 0; i < rounds; ++i) {
        const std::optional<double> t = peer.floor_read(text);
        if (!t) {
            state.SkipWithError("the floor's read failed");
            return;
        }
        floor_total += *t;
    }

    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    const BenchProfile profile;
    pm::sdl::SdlHostOptions options;
    options.clipboard.agent.exit_handoff = pm::cliptext::ExitHandoff::DropText;
    std::string error;
    std::unique_ptr<pm::sdl::SdlHost> sdl = pm::sdl::SdlHost::create(options, error);
    if (!sdl) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto clock = std::make_unique<PresentClock>(std::move(sdl));
    PresentClock& presents = *clock;
    std::vector<double> times;
    {
        // The program's WinInitialize finds this System and runs on it.
        pm::System system(std::move(clock));
        std::thread user([&] {
            times = program_rounds(presents, peer, text, rounds);
            presents.request_close();
        });
        TOVRAKMain();
        user.join();
    }
    if (static_cast<int>(times.size()) != rounds) {
        state.SkipWithError("the program did not show the whole text");
        return;
    }
    double ours_total = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        state.SetIterationTime(times[i]);
        ours_total += times[i++];
    }
    state.counters["ours_ms"] = ours_total / rounds * 1e3;
    state.counters["floor_ms"] = floor_total / rounds * 1e3;
    state.counters["ratio"] = ours_total / floor_total;
}

} // namespace corvane::bench
