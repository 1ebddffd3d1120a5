// A fresh window system on the headless host per test, and a window class that records what
// its windows receive, for message-sequence tables.
#include "fixture.h"

namespace coretest {

namespace {
CoreTest* g_test = nullptr;
}

std::ostream& operator<<(std::ostream& os, const Seen& s) {
    return os << "{" << s.window << ", 0x" << std::hex << s.msg << ", 0x" << s.mp1 << ", 0x"
              << s.mp2 << std::dec << "}";
}

std::ostream& operator<<(std::ostream& os, const SeenMsg& s) {
    return os << "{" << s.window << ", 0x" << std::hex << s.msg << std::dec << "}";
}

CoreTest::CoreTest() {
    system = std::make_unique<pm::System>(std::move(host_holder_));
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "Rec", record_proc, 0, 16);
    g_test = this;
}

CoreTest::~CoreTest() {
    g_test = nullptr;
    system.reset();
}

HWND CoreTest::make(const std::string& name, HWND parent, ULONG style, Rect r, HWND owner, ULONG id,
                    const char* cls) {
    // The name must be known while WM_CREATE runs, before the handle is returned: an unknown
    // window is named after the innermost window being made when it is first seen.
    pending_names_.push_back(name);
    HWND h = WinCreateWindow(parent, cls, name.c_str(), style, r.x0, r.y0, r.width(), r.height(),
                             owner, HWND_TOP, id, nullptr, nullptr);
    pending_names_.pop_back();
    if (h)
        names_[h] = name;
    return h;
}

std::string CoreTest::name_of(HWND hwnd) {
    auto it = names_.find(hwnd);
    if (it != names_.end())
        return it->second;
    if (pending_names_.empty())
        return "?";
    return names_[hwnd] = pending_names_.back();
}

std::vector<SeenMsg> CoreTest::msgs() const {
    std::vector<SeenMsg> out;
    for (const Seen& s : log_)
        out.push_back({s.window, s.msg});
    return out;
}

MRESULT EXPENTRY CoreTest::record_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    CoreTest* t = g_test;
    if (!t)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    const std::string name = t->name_of(hwnd);
    if (t->recorded_.empty() || t->recorded_.count(msg))
        t->log_.push_back({name, msg, U(mp1), U(mp2)});
    for (const auto& key : {std::pair{name, msg}, std::pair{std::string(), msg}}) {
        auto it = t->handlers_.find(key);
        if (it == t->handlers_.end())
            continue;
        // A copy: the handler may replace itself.
        Handler h = it->second;
        if (auto r = h(hwnd, msg, mp1, mp2))
            return *r;
        break;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace coretest
