// Test fixture: a fresh window system on the headless host, with a recording client class.
#include "pm_session.h"

namespace pm::testing {

// Keeps one process-wide log that recorder_proc fills before default handling, and reads the
// headless host's pixels back for checks. The log outlives each fixture, so the constructor
// empties it; otherwise a test would see messages of the one before.
std::vector<Received>& received() {
    static std::vector<Received> log;
    return log;
}

std::vector<Received> received(ULONG msg) {
    // Copies the matches, so the result survives a later clear of the log.
    std::vector<Received> out;
    for (const Received& r : received())
        if (r.msg == msg)
            out.push_back(r);
    return out;
}

MRESULT EXPENTRY recorder_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    received().push_back({hwnd, msg, mp1, mp2});
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

PmSession::PmSession() {
    received().clear();
    WinRegisterClass(hab_, kRecorderClass, recorder_proc, CS_SIZEREDRAW, 0);
}

PmSession::~PmSession() {
    // Both calls need the window system: system_ still exists here, since members are destroyed
    // after this body.
    WinDestroyMsgQueue(hmq_);
    WinTerminate(hab_);
}

gfx::Bitmap PmSession::presented(HWND top_level) const {
    const HeadlessHost::Window* w = host_.window(top_level);
    if (!w || w->pixels.empty())
        return {};
    gfx::Bitmap b({w->width, w->height});
    for (int y = 0; y < w->height; ++y)
        for (int x = 0; x < w->width; ++x)
            b.set_pixel(x, y, w->pixels[std::size_t(y) * std::size_t(w->width) + std::size_t(x)]);
    return b;
}

Point PmSession::on_screen(HWND window, int x, int y) const {
    POINTL p{x, y};
    WinMapWindowPoints(window, HWND_DESKTOP, &p, 1);
    return {int(p.x), int(p.y)};
}

std::uint32_t PmSession::pixel(HWND top, HWND window, int x, int y) const {
    POINTL p{x, y};
    WinMapWindowPoints(window, top, &p, 1);
    const HeadlessHost::Window* w = host_.window(top);
    if (!w || p.x < 0 || p.y < 0 || p.x >= w->width || p.y >= w->height)
        return 0xFF000000; // no pixel there: a value no 0x00RRGGBB pixel has
    // Rows are stored from the top while y counts from the bottom: in a window 200 high, y 4 is
    // row 195.
    return w->pixels[std::size_t(w->height - 1 - p.y) * std::size_t(w->width) + std::size_t(p.x)];
}

} // namespace pm::testing
