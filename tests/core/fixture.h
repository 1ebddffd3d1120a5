// A fresh window system on the headless host per test, and a window class that records what
// its windows receive, for message-sequence tables.
#pragma once

#include "core/pump.h"
#include "host/headless/headless_host.h"
#include "pm/pm.h"
#include "system/system.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace coretest {

using pm::Rect;

// One message as a window received it. Names instead of handles, so that tables read well.
struct Seen {
    std::string window;
    ULONG msg;
    std::uintptr_t mp1 = 0;
    std::uintptr_t mp2 = 0;
    bool operator==(const Seen& o) const {
        return window == o.window && msg == o.msg && mp1 == o.mp1 && mp2 == o.mp2;
    }
};
std::ostream& operator<<(std::ostream& os, const Seen& s);

// Only the window and message matter (for messages whose parameters are pointers).
struct SeenMsg {
    std::string window;
    ULONG msg;
    bool operator==(const SeenMsg&) const = default;
};
std::ostream& operator<<(std::ostream& os, const SeenMsg& s);

// A test's answer to a message; nullopt hands it to WinDefWindowProc.
using Handler = std::function<std::optional<MRESULT>(HWND, ULONG, MPARAM, MPARAM)>;

class CoreTest : public ::testing::Test {
    // First, so that it exists before `host` refers to it; the System takes it over.
    std::unique_ptr<pm::HeadlessHost> host_holder_ = std::make_unique<pm::HeadlessHost>();

protected:
    CoreTest();
    ~CoreTest() override;

    // A window of the recording class "Rec" (or `cls`), named for the log.
    HWND make(const std::string& name, HWND parent = HWND_DESKTOP, ULONG style = WS_VISIBLE,
              Rect r = {0, 0, 100, 100}, HWND owner = NULLHANDLE, ULONG id = 0,
              const char* cls = "Rec");
    std::string name_of(HWND hwnd);

    // Starts a new log that records only these messages (empty: every message).
    void record_only(std::set<ULONG> msgs) {
        recorded_ = std::move(msgs);
        log_.clear();
    }
    void clear_log() { log_.clear(); }
    const std::vector<Seen>& log() const { return log_; }
    std::vector<SeenMsg> msgs() const;
    // Sets how windows answer a message (all windows, or one by name).
    void on(ULONG msg, Handler h) { handlers_[{"", msg}] = std::move(h); }
    void on(const std::string& window, ULONG msg, Handler h) {
        handlers_[{window, msg}] = std::move(h);
    }

    pm::PumpResult pump() { return pm::pump_until_idle(); }

    static MRESULT EXPENTRY record_proc(HWND, ULONG, MPARAM, MPARAM);

    pm::HeadlessHost& host = *host_holder_;
    std::unique_ptr<pm::System> system;
    HAB hab = NULLHANDLE;
    HMQ hmq = NULLHANDLE;

private:
    std::map<HWND, std::string> names_;
    std::vector<std::string> pending_names_; // windows being made, innermost last
    std::vector<Seen> log_;
    std::set<ULONG> recorded_;
    std::map<std::pair<std::string, ULONG>, Handler> handlers_;
};

// Two visible top-level windows side by side, each with a child that can take the focus.
class TwoFramesTest : public CoreTest {
protected:
    void SetUp() override {
        frame1 = make("frame1", HWND_DESKTOP, WS_VISIBLE, {0, 0, 200, 200});
        edit1 = make("edit1", frame1, WS_VISIBLE, {0, 0, 50, 50});
        frame2 = make("frame2", HWND_DESKTOP, WS_VISIBLE, {300, 0, 500, 200});
        edit2 = make("edit2", frame2, WS_VISIBLE, {0, 0, 50, 50});
        pump();
    }
    HWND frame1{}, edit1{}, frame2{}, edit2{};
};

// Names a parameterised case after its `name` field, each character that a test name may not
// hold turned into '_'.
struct CaseName {
    template <class Info>
    std::string operator()(const Info& info) const {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    }
};

inline std::uintptr_t U(MPARAM mp) {
    return reinterpret_cast<std::uintptr_t>(mp);
}
inline std::uintptr_t U2(int lo, int hi) {
    return U(MPFROM2SHORT(lo, hi));
}

} // namespace coretest
