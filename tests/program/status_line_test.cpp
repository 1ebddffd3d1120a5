// The status line: the layout of its four fields, their frames and texts, and what clicks and
// the timer do to them, through the real program on the headless host.
#include "program_test.h"
#include "statusline/STATBAR.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

// RECTL lives in the global namespace, where gtest looks for these.
bool operator==(const RECTL& a, const RECTL& b) {
    return a.xLeft == b.xLeft && a.yBottom == b.yBottom && a.xRight == b.xRight && a.yTop == b.yTop;
}

std::ostream& operator<<(std::ostream& os, const RECTL& r) {
    return os << "(" << r.xLeft << ", " << r.yBottom << ", " << r.xRight << ", " << r.yTop << ")";
}

namespace corvane::test {
namespace {

struct LayoutCase {
    LONG width, height;
    LONG wC, wM, wS; // widths of "Changed ", "A-Prepend ", "Clp 10"
    RECTL changed, mode, clip, message;
};

// Fields laid side by side from the right edge with 5-pixel gaps, each text rectangle inset 2
// on the left and bottom, 3 on the right and top; nothing is clamped in a narrow status line.
TEST(StatusLayout, FieldsFromTheRightEdgeWithGaps) {
    const LayoutCase cases[] = {
        {400,
         20,
         50,
         60,
         35,
         {352, 2, 397, 17},
         {287, 2, 342, 17},
         {247, 2, 277, 17},
         {2, 2, 237, 17}},
        {0,
         20,
         50,
         60,
         35,
         {-48, 2, -3, 17},
         {-113, 2, -58, 17},
         {-153, 2, -123, 17},
         {2, 2, -163, 17}},
        {100, 16, 40, 50, 30, {62, 2, 97, 13}, {7, 2, 52, 13}, {-28, 2, -3, 13}, {2, 2, -38, 13}},
    };
    for (const LayoutCase& c : cases) {
        RECTL free{0, 0, c.width, c.height};
        RECTL changed, mode, clip, message;
        CalcStatBarValues(&changed, &free, c.wC, TRUE);
        CalcStatBarValues(&mode, &free, c.wM, TRUE);
        CalcStatBarValues(&clip, &free, c.wS, TRUE);
        CalcStatBarValues(&message, &free, free.xRight - free.xLeft, TRUE);
        EXPECT_EQ(changed, c.changed) << "width " << c.width;
        EXPECT_EQ(mode, c.mode) << "width " << c.width;
        EXPECT_EQ(clip, c.clip) << "width " << c.width;
        EXPECT_EQ(message, c.message) << "width " << c.width;
    }
}

TEST(StatusLayout, AFieldNotDrawnIsEmptyAndTakesNoRoom) {
    RECTL free{0, 0, 400, 20};
    RECTL field{1, 2, 3, 4};
    CalcStatBarValues(&field, &free, 50, FALSE);
    EXPECT_EQ(field, (RECTL{0, 0, 0, 0}));
    EXPECT_EQ(free, (RECTL{0, 0, 400, 20}));
}

class StatusLine : public ProgramTest {
protected:
    // Tells the virtual clock that 300 ms have passed: the client's timer ticks once.
    void tick() { p_.host().advance(300); }
};

LONG measured(HPS hps, const char* text) {
    return QueryWordPixelLength(hps, text);
}

// A point of the status window as the desktop sees it, for the host's mouse.
pm::Point on_desktop(LONG x, LONG y) {
    POINTL ptl{x, y};
    WinMapWindowPoints(hwndStatus, HWND_DESKTOP, &ptl, 1);
    return {ptl.x, ptl.y};
}

constexpr ULONG kPaleGray = 0xCCCCCC;
constexpr ULONG kDarkGray = 0x808080;
constexpr ULONG kWhite = 0xFFFFFF;

TEST_F(StatusLine, LiesBelowTheClientAsHighAsTheMinMaxControlAndLaysOutItsFields) {
    const auto check = [] {
        const SWP status = window_pos(hwndStatus);
        const SWP client = window_pos(hwndClient);
        const SWP minmax = window_pos(WinWindowFromID(hwndFrame, FID_MINMAX));
        EXPECT_TRUE(WinIsWindowVisible(hwndStatus));
        EXPECT_EQ(status.x, client.x);
        EXPECT_EQ(status.cx, client.cx);
        EXPECT_EQ(status.y + status.cy, client.y) << "the client ends at the status line's top";
        EXPECT_EQ(status.cy, minmax.cy);

        HPS hps = WinGetPS(hwndStatus);
        const LONG wC = measured(hps, "Changed "), wM = measured(hps, "A-Prepend "),
                   wS = measured(hps, "Clp 10");
        WinReleasePS(hps);
        const LONG W = status.cx, H = status.cy;
        EXPECT_EQ(rctlChanged, (RECTL{W - wC + 2, 2, W - 3, H - 3}));
        EXPECT_EQ(rctlMode, (RECTL{W - wC - wM - 3, 2, W - wC - 8, H - 3}));
        EXPECT_EQ(rctlClip, (RECTL{W - wC - wM - wS - 8, 2, W - wC - wM - 13, H - 3}));
        EXPECT_EQ(rctlMessage, (RECTL{2, 2, W - wC - wM - wS - 18, H - 3}));
        return status.cy;
    };
    LONG height = 0;
    run({
        [&] { height = check(); },
        [] { WinSetWindowPos(hwndFrame, NULLHANDLE, 0, 0, 420, 300, SWP_SIZE); },
        [&] { EXPECT_EQ(check(), height) << "resizing never changes the height"; },
    });
}

TEST_F(StatusLine, FieldsAreSunkenInAPaleGrayOutline) {
    const auto expect_frame = [](const RECTL& r, ULONG background) {
        const LONG L = r.xLeft, B = r.yBottom, R = r.xRight, T = r.yTop;
        const LONG mx = (L + R) / 2, my = (B + T) / 2;
        EXPECT_EQ(status_pixel(L - 2, my), kPaleGray);
        EXPECT_EQ(status_pixel(R + 2, my), kPaleGray);
        EXPECT_EQ(status_pixel(mx, T + 2), kPaleGray);
        EXPECT_EQ(status_pixel(L - 1, my), kDarkGray) << "left edge";
        EXPECT_EQ(status_pixel(mx, T + 1), kDarkGray) << "top edge";
        EXPECT_EQ(status_pixel(R + 1, my), kWhite) << "right edge";
        EXPECT_EQ(status_pixel(mx, B - 1), kWhite) << "bottom edge";
        EXPECT_EQ(status_pixel(L, B), background) << "inside the field";
        EXPECT_EQ(status_pixel(L - 4, my), background) << "in the gap";
    };
    ULONG teal = 0x00A0A0;
    run({
        [&] { expect_frame(rctlMode, kPaleGray); },
        // A colour on the frame alone is not the status line's.
        [&] { WinSetPresParam(hwndFrame, PP_BACKGROUNDCOLOR, sizeof teal, &teal); },
        [&] { expect_frame(rctlMode, kPaleGray); },
        [&] { WinSetPresParam(hwndStatus, PP_BACKGROUNDCOLOR, sizeof teal, &teal); },
        [&] { expect_frame(rctlMode, teal); },
    });
}

struct ModeCase {
    LONG update, clip;
    const char* text;
};

TEST_F(StatusLine, ModeFieldShowsTheMergeModeAndAutomaticUpdateOutsideNormalMode) {
    const ModeCase cases[] = {
        {UPDATEMODE_USER, CLIPMODE_NORMAL, " Normal "},
        {UPDATEMODE_USER, CLIPMODE_PREPEND, "Prepend "},
        {UPDATEMODE_USER, CLIPMODE_INSERT, "Insert "},
        {UPDATEMODE_USER, CLIPMODE_APPEND, "Append "},
        {UPDATEMODE_AUTO, CLIPMODE_NORMAL, " Normal "},
        {UPDATEMODE_AUTO, CLIPMODE_PREPEND, " A-Prepend "},
        {UPDATEMODE_AUTO, CLIPMODE_INSERT, " A-Insert "},
        {UPDATEMODE_AUTO, CLIPMODE_APPEND, " A-Append "},
    };
    run({[&] {
        for (const ModeCase& c : cases) {
            lUpdateMode = c.update;
            lClipMode = c.clip;
            DrawModeText();
            const std::vector<ULONG> shown = field_pixels(rctlMode);
            DrawStatBarRectlText(c.text, &rctlMode, DT_CENTER);
            EXPECT_EQ(field_pixels(rctlMode), shown) << c.text;
            DrawStatBarRectlText("Other", &rctlMode, DT_CENTER);
            EXPECT_NE(field_pixels(rctlMode), shown) << c.text << " differs from another text";
        }
    }});
}

TEST_F(StatusLine, AClickInsideTheSlotFieldStepsToTheNextSlot) {
    // A second press soon after the first is a double click, not a click: the clicks are a
    // second apart.
    const auto click = [&](LONG x) {
        const LONG y = (rctlClip.yBottom + rctlClip.yTop) / 2;
        p_.host().advance(1000);
        p_.host().click(on_desktop(x, y));
    };
    std::vector<std::function<void()>> steps;
    // On its edges, in the gap beside it and on the message field nothing happens.
    steps.push_back([&] { click(rctlClip.xLeft); });
    steps.push_back([&] { click(rctlClip.xRight); });
    steps.push_back([&] { click(rctlClip.xLeft - 3); });
    steps.push_back([&] { click(rctlMessage.xLeft + 5); });
    steps.push_back([&] { EXPECT_EQ(ulClipCurrent, 0u); });
    std::vector<ULONG> visited;
    for (int i = 0; i < 10; ++i) {
        steps.push_back([&] { click(rctlClip.xLeft + 1); });
        steps.push_back([&] { visited.push_back(ulClipCurrent); });
    }
    run(std::move(steps));
    EXPECT_EQ(visited, (std::vector<ULONG>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0}));
}

// Paints over a field's text so that a redraw shows: a field the timer did not draw keeps it.
void mark(const RECTL& r) {
    HPS hps = WinGetPS(hwndStatus);
    RECTL rcl = r;
    WinFillRect(hps, &rcl, CLR_RED);
    WinReleasePS(hps);
}

bool marked(const RECTL& r) {
    return status_pixel(r.xLeft, r.yBottom) == 0xFF0000;
}

TEST_F(StatusLine, TheTimerDrawsAFieldOnlyWhenWhatItShowsChanged) {
    std::vector<ULONG> position_2_1;
    run({
        [&] { set_view_text("ab\ncdef", 0, 0); },
        [&] { tick(); },
        [&] {
            EXPECT_FALSE(marked(rctlMessage));
            mark(rctlMessage);
            mark(rctlChanged);
            tick();
        },
        [&] {
            EXPECT_TRUE(marked(rctlMessage)) << "the cursor did not move";
            EXPECT_TRUE(marked(rctlChanged)) << "the changed flag did not flip";
            WinSendMsg(hwndViewMLE, MLM_SETSEL, MPFROMLONG(3), MPFROMLONG(3));
            tick();
        },
        [&] {
            EXPECT_FALSE(marked(rctlMessage));
            EXPECT_TRUE(marked(rctlChanged));
            position_2_1 = field_pixels(rctlMessage);
            DrawMessageText(" 2 : 1");
            EXPECT_EQ(field_pixels(rctlMessage), position_2_1) << "line 2, column 1";
            WinSendMsg(hwndViewMLE, MLM_SETCHANGED, MPFROMLONG(FALSE), 0);
            tick();
        },
        [&] {
            EXPECT_FALSE(marked(rctlChanged)) << "the flag flipped";
            // A repaint shows the saved message again.
            WinInvalidateRect(hwndStatus, nullptr, FALSE);
        },
        [&] { EXPECT_EQ(field_pixels(rctlMessage), position_2_1); },
    });
}

// The saved message holds at most 255 bytes: a longer one is cut before the first character that
// would not fit whole. Zero-width spaces (three bytes each, drawn as nothing) bring the cut into
// the part of the field that shows; each case is also told apart from the cut it must not make.
TEST_F(StatusLine, AMessageLongerThan255BytesIsCutAtACharacterBoundary) {
    std::string pad; // 252 bytes that take no room
    for (int i = 0; i < 84; ++i)
        pad += "\u200B";
    struct Case {
        const char* what;
        std::string text;
        std::string shown;
        std::string not_shown; // another cut (at most 255 bytes), drawn differently
    };
    const Case cases[] = {
        {"255 bytes are kept whole", pad + "x\u00E9", pad + "x\u00E9", pad + "x"},
        {"a two-byte character across the limit", pad + "xy\u00E9", pad + "xy", pad + "xy\xC3"},
        {"a three-byte one", pad + "x\u20AC", pad + "x", pad + "x\xE2\x82"},
        {"a four-byte one", pad + "x\U0001F600", pad + "x", pad + "x\xF0\x9F"},
        {"ASCII is cut at the limit", pad + "xyzw", pad + "xyz", pad + "xy"},
    };
    run({[&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const auto drawn = [](const std::string& text) {
                DrawMessageText(text.c_str());
                return field_pixels(rctlMessage);
            };
            const std::vector<ULONG> not_shown = drawn(c.not_shown);
            const std::vector<ULONG> shown = drawn(c.shown);
            ASSERT_NE(shown, not_shown) << "the field shows where the texts differ";
            EXPECT_EQ(drawn(c.text), shown);
        }
    }});
}

// Stands before the client's procedure and notes the menu ids of WM_INITMENU: the status line
// asks the client for the check marks of the pop-up it is about to show.
class InitMenuWatch {
public:
    explicit InitMenuWatch(HWND client) : client_(client), next_(WinSubclassWindow(client, &proc)) {
        active_ = this;
    }
    ~InitMenuWatch() {
        if (WinIsWindow(hab, client_))
            WinSubclassWindow(client_, next_);
        active_ = nullptr;
    }
    InitMenuWatch(const InitMenuWatch&) = delete;
    InitMenuWatch& operator=(const InitMenuWatch&) = delete;
    // The menus asked for since the last call, each once (the status line asks, and the menu
    // itself asks again as it opens).
    std::vector<USHORT> take() {
        std::vector<USHORT> ids = std::exchange(ids_, {});
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        return ids;
    }

private:
    static MRESULT EXPENTRY proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        if (msg == WM_INITMENU)
            active_->ids_.push_back(static_cast<USHORT>(SHORT1FROMMP(mp1)));
        return active_->next_(hwnd, msg, mp1, mp2);
    }
    static InitMenuWatch* active_;
    HWND client_;
    PFNWP next_;
    std::vector<USHORT> ids_;
};
InitMenuWatch* InitMenuWatch::active_ = nullptr;

// A context-menu request strictly inside the slot or the mode field opens that field's menu;
// on a field's edge, in a gap, over the message or the changed field it opens nothing, and it
// never goes on to the frame.
TEST_F(StatusLine, ContextRequestsOpenTheSlotAndModeMenusOnlyInsideTheirFields) {
    struct Case {
        const char* where;
        std::function<LONG()> x;
        std::vector<USHORT> menus;
    };
    const std::vector<Case> cases = {
        {"inside the mode field", [] { return rctlMode.xLeft + 1; }, {IDM_MODE_MENU}},
        {"inside the slot field", [] { return rctlClip.xRight - 1; }, {IDM_SELECT_CLIPBOARD}},
        {"on the mode field's left edge", [] { return rctlMode.xLeft; }, {}},
        {"on the slot field's right edge", [] { return rctlClip.xRight; }, {}},
        {"in the gap", [] { return rctlClip.xRight + 3; }, {}},
        {"over the message field", [] { return rctlMessage.xLeft + 5; }, {}},
        {"over the changed field", [] { return rctlChanged.xLeft + 5; }, {}},
    };
    std::optional<InitMenuWatch> watch;
    std::vector<std::function<void()>> steps{[&] { watch.emplace(hwndClient); }};
    for (const Case& c : cases) {
        steps.push_back([&] {
            const MRESULT answer = WinSendMsg(hwndStatus, WM_CONTEXTMENU, MPFROM2SHORT(c.x(), 5),
                                              MPFROM2SHORT(0, TRUE));
            EXPECT_EQ(LONGFROMMR(answer), TRUE) << c.where;
            EXPECT_EQ(watch->take(), c.menus) << c.where;
            p_.host().key(VK_ESC); // leaves the menu, if one is up
        });
    }
    steps.push_back([&] { watch.reset(); });
    run(std::move(steps));
}

// The frame's layout gains the status line's record only where the client's and the min/max
// control's records are there to take it from.
TEST_F(StatusLine, AFrameWithoutClientOrMinMaxControlGetsNoStatusRecord) {
    struct Case {
        const char* what;
        ULONG flags;
        bool client;
        bool status_record;
    };
    const Case cases[] = {
        {"no min/max control", FCF_TITLEBAR | FCF_SIZEBORDER, true, false},
        {"no client", FCF_TITLEBAR | FCF_SIZEBORDER | FCF_MINMAX, false, false},
        {"both", FCF_TITLEBAR | FCF_SIZEBORDER | FCF_MINMAX, true, true},
    };
    run({[&] {
        WinRegisterClass(hab, "PlainClient", WinDefWindowProc, 0, 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            ULONG flags = c.flags;
            HWND client = NULLHANDLE;
            const HWND plain =
                WinCreateStdWindow(HWND_DESKTOP, 0, &flags, c.client ? "PlainClient" : nullptr,
                                   "plain", 0, NULLHANDLE, 0, &client);
            ASSERT_EQ(client != NULLHANDLE, c.client);
            const HWND main_frame = std::exchange(hwndFrame, plain);
            const USHORT own = SHORT1FROMMR(WinSendMsg(plain, WM_QUERYFRAMECTLCOUNT, 0, 0));
            // Given the program's frame procedure as the program gives it to its own frame.
            WinSetWindowPtr(plain, QWL_USER,
                            reinterpret_cast<PVOID>(WinSubclassWindow(plain, NewFrameProc)));
            EXPECT_EQ(SHORT1FROMMR(WinSendMsg(plain, WM_QUERYFRAMECTLCOUNT, 0, 0)), own + 1);
            std::vector<SWP> records(own + 1);
            RECTL rcl{};
            const MRESULT filled =
                WinSendMsg(plain, WM_FORMATFRAME, MPFROMP(records.data()), MPFROMP(&rcl));
            EXPECT_EQ(SHORT1FROMMR(filled), own + (c.status_record ? 1 : 0));
            EXPECT_EQ(records[own].hwnd, c.status_record ? hwndStatus : NULLHANDLE);
            hwndFrame = main_frame;
            WinDestroyWindow(plain);
        }
    }});
}

} // namespace
} // namespace corvane::test
