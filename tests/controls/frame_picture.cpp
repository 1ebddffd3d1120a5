// Renders a frame with a client area and a scroll bar, over an inactive one, as a PNG:
// the picture of the look in docs/frame.png (run: frame_picture docs/frame.png).
#include "pm/pm.h"
#include "screen_picture.h"

namespace {

const char* const kLines[] = {
    "Corvane keeps the clipboard's text in view.",
    "Edit it here, then save it back to the clipboard.",
    "",
    "Ten slots hold ten clipboards; switch with the",
    "status line's slot field.",
};

// Handles only painting and leaves all else to the default procedure. WinBeginPaint and
// WinEndPaint have to stay paired, because the begin call validates the update region and the end
// call releases the presentation space.
MRESULT EXPENTRY text_client(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_PAINT)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    WinFillRect(hps, &r, CLR_WHITE);
    // A row 16 high, starting 4 below the client's top. y grows upward, so each step subtracts 16:
    // with a top of 200 the rows are 180 to 196, then 164 to 180.
    RECTL line{6, r.yTop - 20, r.xRight, r.yTop - 4};
    for (const char* text : kLines) {
        // A length of -1 tells WinDrawText that the string ends at its zero byte.
        WinDrawText(hps, -1, text, &line, CLR_BLACK, CLR_WHITE, DT_LEFT | DT_VCENTER);
        line.yTop -= 16;
        line.yBottom -= 16;
    }
    WinEndPaint(hps);
    return nullptr;
}

HWND make_frame(PCSZ title, ULONG extra, LONG x, LONG y, LONG cx, LONG cy) {
    ULONG flags = 0xC83F | extra;
    const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "TextClient", title, 0,
                                          NULLHANDLE, 10, nullptr);
    WinSetWindowPos(frame, NULLHANDLE, x, y, cx, cy, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    return frame;
}

} // namespace

int main(int argc, char** argv) {
    return pm::testing::write_screen_picture(argc, argv, "frame_picture", {560, 340}, [](HAB hab) {
        WinRegisterClass(hab, "TextClient", text_client, CS_SIZEREDRAW, 0);
        // Made first because each frame is activated as it is shown; the second one takes the
        // activation, leaving this one inactive and partly covered.
        make_frame("Inactive window", 0, 16, 110, 300, 200);
        const HWND frame =
            make_frame("Corvane Clipboard extension", FCF_VERTSCROLL, 170, 20, 370, 240);
        const HWND bar = WinWindowFromID(frame, FID_VERTSCROLL);
        // Position 300 in a range from 0 to 1000. The next message sets the thumb's proportion, 12
        // visible out of 40.
        WinSendMsg(bar, SBM_SETSCROLLBAR, MPFROMSHORT(300), MPFROM2SHORT(0, 1000));
        WinSendMsg(bar, SBM_SETTHUMBSIZE, MPFROM2SHORT(12, 40), nullptr);
    });
}
