// Test fixture for the edit control: a fresh window system on the headless host with one
// WC_MLE in a top-level owner window that records the notifications it receives.
#pragma once

#include "core/pump.h"
#include "host/headless/headless_host.h"
#include "mle/mle_state.h"
#include "pm/pm.h"
#include "pm/pmmle.h"
#include "system/system.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace pm::mle::testing {

// A message the owner window received.
struct OwnerMessage {
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
    MLEOVERFLOW overflow{}; // a copy of what mp2 points at, for MLN_OVERFLOW
};
std::vector<OwnerMessage>& owner_log();
// The MLN_ codes of the WM_CONTROL messages in owner_log(), in order.
std::vector<USHORT> notifications();

class MleSession : public ::testing::Test {
protected:
    static constexpr LONG kWidth = 400;
    static constexpr LONG kHeight = 300;
    static constexpr ULONG kId = 7;

    explicit MleSession(ULONG style = MLS_BORDER | MLS_VSCROLL | MLS_HSCROLL);
    ~MleSession() override;

    void pump() { pump_until_idle(); }
    LONG send(ULONG msg, MPARAM mp1 = nullptr, MPARAM mp2 = nullptr) {
        return LONGFROMMR(WinSendMsg(mle_, msg, mp1, mp2));
    }
    // Replaces the text (MLM_INSERT over a full selection) and puts the cursor at 0.
    void load(const std::string& text);
    // The whole text as copied out: CR LF line ends.
    std::string text();
    LONG cursor() { return send(MLM_QUERYSEL, MPFROMLONG(MLFQS_CURSORSEL)); }
    LONG anchor() { return send(MLM_QUERYSEL, MPFROMLONG(MLFQS_ANCHORSEL)); }
    void select(LONG anchor, LONG cursor) {
        send(MLM_SETSEL, MPFROMLONG(anchor), MPFROMLONG(cursor));
    }
    LONG top_line() { return send(MLM_LINEFROMCHAR, MPFROMLONG(send(MLM_QUERYFIRSTCHAR))); }
    MleState& state() { return *state_of(mle_); }
    // Desktop coordinates of a point of the control.
    Point on_screen(LONG x, LONG y) const;
    // Desktop coordinates of the middle of the cell just after `ipt`'s left edge, on its row.
    Point point_of(Ipt ipt);
    // The presented pixel of the control at (x, y), y up from its bottom.
    std::uint32_t pixel(LONG x, LONG y) const;
    // Writes the owner window's presented pixels as a PNG file; false when it cannot.
    bool write_picture(const char* path) const;

    std::unique_ptr<HeadlessHost> owned_ = std::make_unique<HeadlessHost>();
    HeadlessHost& host_ = *owned_;
    System system_{std::move(owned_)};
    HAB hab_ = WinInitialize(0);
    HMQ hmq_ = WinCreateMsgQueue(hab_, 0);
    HWND owner_ = NULLHANDLE;
    HWND mle_ = NULLHANDLE;
};

} // namespace pm::mle::testing
