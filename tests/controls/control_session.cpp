// Test fixture for the standard controls.
#include "control_session.h"

#include "gfx/png_file.h"

#include <ostream>

namespace pm::testing {

// Lets googletest print a readable Told when a comparison fails. The closing std::dec puts the
// stream back to decimal for whatever is printed next.
std::ostream& operator<<(std::ostream& os, const Told& t) {
    return os << "{msg 0x" << std::hex << t.msg << std::dec << ", id " << t.id << ", code 0x"
              << std::hex << t.code << std::dec << "}";
}

ControlSession::ControlSession() {
    owner_ = WinCreateWindow(HWND_DESKTOP, kRecorderClass, "", WS_VISIBLE | WS_CLIPCHILDREN, 100,
                             100, kWidth, kHeight, NULLHANDLE, HWND_TOP, 1, nullptr, nullptr);
    pump();
}

HWND ControlSession::make(PCSZ cls, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
                          ULONG id, PVOID ctl_data) {
    // HWND_BOTTOM puts each new control behind its siblings, so sibling order is creation order;
    // radio groups depend on that.
    const HWND hwnd = WinCreateWindow(owner_, cls, text, style | WS_VISIBLE, x, y, cx, cy, owner_,
                                      HWND_BOTTOM, id, ctl_data, nullptr);
    pump();
    return hwnd;
}

std::vector<Told> ControlSession::told() {
    std::vector<Told> out;
    const std::vector<Received>& log = received();
    // `seen_` outlives the call and marks how far the log has been read, so a second call returns
    // only newer entries. Skipped messages are passed for good as well.
    for (; seen_ < log.size(); ++seen_) {
        const Received& r = log[seen_];
        if (r.hwnd != owner_)
            continue;
        // The id is the low half of mp1 in all three messages. The code is the high half of mp1
        // for WM_CONTROL, but the low half of mp2 for the others.
        if (r.msg == WM_CONTROL || r.msg == WM_COMMAND || r.msg == WM_HELP)
            out.push_back({r.msg, static_cast<USHORT>(SHORT1FROMMP(r.mp1)),
                           static_cast<USHORT>(r.msg == WM_CONTROL ? SHORT2FROMMP(r.mp1)
                                                                   : SHORT1FROMMP(r.mp2))});
    }
    return out;
}

void ControlSession::save_picture(const std::string& name) const {
    gfx::write_png(presented(owner_), std::string(CONTROLS_PICTURE_DIR) + "/" + name + ".png");
}

Point ControlSession::middle(HWND hwnd) const {
    // The rectangle starts at (0, 0), so an 80 by 24 button gives (40, 12).
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    return on_screen(hwnd, r.xRight / 2, r.yTop / 2);
}

int ControlSession::count_pixels(HWND hwnd, std::uint32_t rgb) const {
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    int n = 0;
    for (LONG y = 0; y < r.yTop; ++y)
        for (LONG x = 0; x < r.xRight; ++x)
            n += pixel(owner_, hwnd, x, y) == rgb ? 1 : 0;
    return n;
}

} // namespace pm::testing
