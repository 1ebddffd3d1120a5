// Presentation spaces of a window held for a scope: WinGetPS / WinReleasePS and WinBeginPaint /
// WinEndPaint, so that no return path leaves a space behind.
#pragma once

#include "pm/pmgpi.h"
#include "pm/pmwin.h"

namespace pm {

// A cached space of the window (WinGetPS), for measuring or drawing outside WM_PAINT.
class WindowSpace {
public:
    explicit WindowSpace(HWND hwnd) : hps_(WinGetPS(hwnd)) {}
    ~WindowSpace() { WinReleasePS(hps_); }
    // Owns the space: not copied.
    WindowSpace(const WindowSpace&) = delete;
    WindowSpace& operator=(const WindowSpace&) = delete;
    HPS hps() const { return hps_; }

private:
    HPS hps_;
};

// The space of a WM_PAINT (WinBeginPaint), clipped to the update region; `update`, when given,
// receives its bounding rectangle.
class PaintSpace {
public:
    explicit PaintSpace(HWND hwnd, RECTL* update = nullptr)
        : hps_(WinBeginPaint(hwnd, NULLHANDLE, update)) {}
    ~PaintSpace() { WinEndPaint(hps_); }
    // Owns the space: not copied.
    PaintSpace(const PaintSpace&) = delete;
    PaintSpace& operator=(const PaintSpace&) = delete;
    HPS hps() const { return hps_; }

private:
    HPS hps_;
};

} // namespace pm
