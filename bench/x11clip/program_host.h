// The real program on the SDL host, as the program benchmarks run it: a host that notes when a
// clipboard change is shown and runs the benchmark's requests on pm's thread, and a profile of
// the benchmark's own.
#pragma once

#include "bench_support.h"

#include "pm/pm.h"
#include "sdl/sdl_host.h"
#include "shell/TOVRAK.h"
#include "system/system.h"

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

// The program's main, compiled into the benchmark under this name (CMakeLists.txt).
int TOVRAKMain(int argc, char* argv[]);

namespace corvane::bench {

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
    // How many changes have been shown so far.
    int shown_count() {
        std::lock_guard lock(mutex_);
        return shown_count_;
    }
    // The program's main window is closed when its loop next waits.
    void request_close() { close_requested_ = true; }
    // `request` runs on pm's thread when its loop next waits, as if an input had come.
    void run_when_idle(std::function<void()> request) {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
    }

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
        if (std::function<void()> request = next_request()) {
            request();
            return std::nullopt;
        }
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
    void set_clipboard_text(pm::OutgoingText text, pm::ClipboardWriteKind kind) override {
        host_->set_clipboard_text(std::move(text), kind);
    }

private:
    std::function<void()> next_request() {
        std::lock_guard lock(mutex_);
        if (requests_.empty())
            return {};
        std::function<void()> request = std::move(requests_.front());
        requests_.pop_front();
        return request;
    }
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
    std::deque<std::function<void()>> requests_;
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

// Runs the program's main on the SDL host at `display` while `user` plays the user on a thread
// of its own; the program is closed when `user` returns. Returns why the program could not run,
// or nothing when it ran.
inline std::string run_program(const std::string& display,
                               const std::function<void(PresentClock&)>& user) {
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    const BenchProfile profile;
    pm::sdl::SdlHostOptions options;
    options.clipboard.agent.exit_handoff = pm::cliptext::ExitHandoff::DropText;
    std::string error;
    std::unique_ptr<pm::sdl::SdlHost> sdl = pm::sdl::SdlHost::create(options, error);
    if (!sdl) {
        return error;
    }
    auto clock = std::make_unique<PresentClock>(std::move(sdl));
    PresentClock& presents = *clock;
    // The program's WinInitialize finds this System and runs on it.
    pm::System system(std::move(clock));
    std::thread playing([&] {
        user(presents);
        presents.request_close();
    });
    char name[] = "corvane";
    char* argv[] = {name, nullptr};
    TOVRAKMain(1, argv);
    playing.join();
    return {};
}

} // namespace corvane::bench
