// A first look at a frame on the headless host.
#include "gfx/png_file.h"
#include "pm_session.h"

namespace pm::testing {
namespace {

using FrameShot = PmSession;

TEST_F(FrameShot, Draws) {
    ULONG flags = (FCF_STANDARD & ~FCF_SHELLPOSITION) | FCF_VERTSCROLL;
    HWND client = NULLHANDLE;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kRecorderClass, "Corvane Clipboard extension", 0,
                                    NULLHANDLE, 10, &client);
    ASSERT_NE(frame, NULLHANDLE);
    WinSetWindowPos(frame, NULLHANDLE, 10, 10, 320, 200, SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    pump();
    gfx::write_png(presented(frame), "/tmp/frame_first.png");
}

} // namespace
} // namespace pm::testing
