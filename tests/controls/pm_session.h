// Test fixture: a fresh window system on the headless host, with a recording client class.
#pragma once

#include "core/pump.h"
#include "gfx/bitmap.h"
#include "host/headless/headless_host.h"
#include "pm/pm.h"
#include "pm/pmframe.h"
#include "pm/pmscroll.h"
#include "system/system.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pm::testing {

// One message as a window procedure received it.
struct Received {
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
};

// Messages the recording class's windows received, in order.
std::vector<Received>& received();
// Only the messages `msg` in received().
std::vector<Received> received(ULONG msg);

// A window class that records every message and passes it to WinDefWindowProc.
inline constexpr PCSZ kRecorderClass = "Recorder";
MRESULT EXPENTRY recorder_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// A System on a headless host with an anchor block, a queue and the recorder class.
class PmSession : public ::testing::Test {
protected:
    PmSession();
    ~PmSession() override;

    // Runs the loop until nothing is left to do.
    void pump() { pump_until_idle(); }
    // The pixels of a top-level window as last presented, as a bitmap (rows from the top).
    gfx::Bitmap presented(HWND top_level) const;
    // The presented pixel at (x, y) of a window, y up from the bottom of that window, which
    // lies inside the top-level window `top`.
    std::uint32_t pixel(HWND top, HWND window, int x, int y) const;
    // Desktop coordinates of a point of `window` (window coordinates).
    Point on_screen(HWND window, int x, int y) const;

    std::unique_ptr<HeadlessHost> owned_ = std::make_unique<HeadlessHost>();
    HeadlessHost& host_ = *owned_;
    System system_{std::move(owned_)};
    HAB hab_ = WinInitialize(0);
    HMQ hmq_ = WinCreateMsgQueue(hab_, 0);
};

} // namespace pm::testing
