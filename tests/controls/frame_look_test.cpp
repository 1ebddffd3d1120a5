// The frame's look where a fault would show: the active and inactive title bars, the 3-D
// border, and the frame keeping off its client's pixels.
#include "pm/pmgpi.h"
#include "pm_session.h"
#include "screen_picture.h"

namespace pm::testing {
namespace {

constexpr PCSZ kWhiteClass = "WhiteClient";

class FrameLook : public PmSession {
protected:
    // SWP_ACTIVATE makes the newest frame the active one, which turns an earlier frame inactive.
    // The pump must run before a pixel is read, because painting is done through messages.
    HWND make(LONG x) {
        WinRegisterClass(hab_, kWhiteClass, white_client_proc, CS_SIZEREDRAW, 0);
        ULONG flags = 0xC83F | FCF_VERTSCROLL;
        const HWND f = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kWhiteClass, "Title", 0,
                                          NULLHANDLE, 10, nullptr);
        WinSetWindowPos(f, NULLHANDLE, x, 100, 300, 200,
                        SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
        pump();
        return f;
    }
    // A pixel of the title bar left of its centred text.
    std::uint32_t title_pixel(HWND frame) {
        // Height 11 is the middle of the 22-high title row.
        return pixel(frame, WinWindowFromID(frame, FID_TITLEBAR), 5, 11);
    }
};

TEST_F(FrameLook, ActiveTitleIsDarkBlueInactiveGray) {
    const HWND first = make(10);
    EXPECT_EQ(title_pixel(first), 0x000080U);
    // The first frame covers x from 10 to 310, so a second one at 400 leaves its title bar
    // uncovered and readable.
    const HWND second = make(400);
    EXPECT_EQ(title_pixel(second), 0x000080U);
    EXPECT_EQ(title_pixel(first), 0xCCCCCCU);
    WinSetActiveWindow(HWND_DESKTOP, first);
    pump();
    EXPECT_EQ(title_pixel(first), 0x000080U);
    EXPECT_EQ(title_pixel(second), 0xCCCCCCU);
}

TEST_F(FrameLook, TitleTextIsDrawnInWhite) {
    const HWND frame = make(10);
    const HWND title = WinWindowFromID(frame, FID_TITLEBAR);
    SWP s{};
    WinQueryWindowPos(title, &s);
    int white = 0;
    // Only exact white counts, so blended edge pixels of the letters are left out; the limit below
    // asks for clearly more than stray dots.
    for (int x = 0; x < s.cx; ++x)
        for (int y = 0; y < s.cy; ++y)
            white += pixel(frame, title, x, y) == 0xFFFFFFU ? 1 : 0;
    EXPECT_GT(white, 20) << "the title's letters";
    // The origin is at the bottom left, so y = 1 is near the lower edge of the bar, under the
    // letters.
    EXPECT_EQ(pixel(frame, title, s.cx / 2, 1), 0x000080U) << "below the text the bar's colour";
}

TEST_F(FrameLook, RaisedBorderAroundAWhiteClient) {
    const HWND frame = make(10);
    // For a 300 x 200 frame the top row is y = 199 and the last column is x = 299.
    EXPECT_EQ(pixel(frame, frame, 0, 199), 0xFFFFFFU) << "lit top left";
    EXPECT_EQ(pixel(frame, frame, 299, 0), 0x000000U) << "dark bottom right";
    EXPECT_EQ(pixel(frame, frame, 2, 100), 0xCCCCCCU) << "the face between";
    const HWND client = WinWindowFromID(frame, FID_CLIENT);
    // The client's own corner, where a border drawn too far inward would show first.
    EXPECT_EQ(pixel(frame, client, 0, 0), 0xFFFFFFU) << "the frame leaves the client's pixels";
    EXPECT_EQ(pixel(frame, client, 100, 100), 0xFFFFFFU);
}

} // namespace
} // namespace pm::testing
