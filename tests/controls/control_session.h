// Test fixture for the standard controls: a top-level owner window that records what its
// controls tell it, helpers to make controls in it, and pictures of its pixels.
#pragma once

#include "pm_session.h"

#include <string>
#include <vector>

namespace pm::testing {

// A notification as the owner received it: WM_CONTROL (id and code), WM_COMMAND or WM_HELP
// (id and the command source), in order.
struct Told {
    ULONG msg;
    USHORT id;
    USHORT code;
    bool operator==(const Told&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Told& t);

class ControlSession : public PmSession {
protected:
    static constexpr LONG kWidth = 320;
    static constexpr LONG kHeight = 200;

    ControlSession();

    // A control of class `cls`, child and owned by the owner window, shown.
    HWND make(PCSZ cls, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy, ULONG id,
              PVOID ctl_data = nullptr);
    // What the owner was told (WM_CONTROL, WM_COMMAND, WM_HELP) since the last call.
    std::vector<Told> told();
    // Writes the owner window's pixels to `name`.png in the tests' build folder, for a person
    // to look at; the pixels checked are those of the screen.
    void save_picture(const std::string& name) const;
    // Screen coordinates of the middle of a window.
    Point middle(HWND hwnd) const;
    // The number of pixels of `rgb` in a window's rectangle.
    int count_pixels(HWND hwnd, std::uint32_t rgb) const;

    HWND owner_ = NULLHANDLE;

private:
    std::size_t seen_ = 0;
};

} // namespace pm::testing
