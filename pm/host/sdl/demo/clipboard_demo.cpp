// A small clipboard viewer on the SDL host: a PM frame whose client shows the desktop's text.
#include "core/system.h"
#include "pm/pm.h"
#include "sdl/host_choice.h"

#include <iostream>
#include <string>

namespace {

// Shows the clipboard's text in a PM window and repaints it when the clipboard changes. main
// builds the System before its first Win call, registers client_proc and makes the client the
// clipboard viewer. From then on WM_DRAWCLIPBOARD only invalidates the client, and the WM_PAINT
// that follows reads the clipboard afresh, so no text is kept between paints. Teardown goes frame,
// queue, anchor block, the reverse of their creation.
constexpr char kClientClass[] = "CorvaneDemoClient";
constexpr LONG kMargin = 8;

std::string clipboard_text(HAB hab) {
    std::string text;
    if (WinOpenClipbrd(hab)) {
        if (const ULONGPTR data = WinQueryClipbrdData(hab, CF_TEXT)) {
            // Copied while the clipboard is still open: the data belongs to the clipboard and must
            // not be read after WinCloseClipbrd.
            text = reinterpret_cast<const char*>(data);
        }
        WinCloseClipbrd(hab);
    }
    return text.empty() ? std::string("(the clipboard holds no text)") : text;
}

// Draws the clipboard's text line by line from the top, as many lines as fit.
void paint_client(HWND hwnd) {
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    RECTL client{};
    WinQueryWindowRect(hwnd, &client);
    WinFillRect(hps, &client, CLR_WHITE);
    const std::string text = clipboard_text(WinQueryAnchorBlock(hwnd));
    FONTMETRICS metrics{};
    GpiQueryFontMetrics(hps, sizeof metrics, &metrics);
    // The height must be positive, or line.yTop would never move down and the lines would be drawn
    // over each other.
    const LONG line_height = metrics.lMaxBaselineExt > 0 ? metrics.lMaxBaselineExt : 16;
    RECTL line{client.xLeft + kMargin, client.yBottom + kMargin, client.xRight - kMargin,
               client.yTop - kMargin};
    for (std::size_t at = 0; at < text.size() && line.yTop - line.yBottom >= line_height;) {
        RECTL drawn = line;
        const LONG used =
            WinDrawText(hps, static_cast<LONG>(text.size() - at), text.c_str() + at, &drawn,
                        CLR_BLACK, CLR_WHITE, DT_LEFT | DT_TOP | DT_WORDBREAK);
        // A count of zero or less would repeat the same text or move `at` backwards, so the rest
        // is left undrawn.
        if (used <= 0) {
            break;
        }
        at += static_cast<std::size_t>(used);
        // y counts up in PM, so the next line starts at a smaller yTop.
        line.yTop -= line_height;
    }
    WinEndPaint(hps);
}

MRESULT client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_PAINT: paint_client(hwnd); return nullptr;
    case WM_DRAWCLIPBOARD: WinInvalidateRect(hwnd, nullptr, FALSE); return nullptr;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

} // namespace

int main() {
    pm::System system(pm::sdl::host_from_environment(std::cerr));
    const HAB hab = WinInitialize(0);
    const HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, kClientClass, client_proc, CS_SIZEREDRAW, 0);
    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_TASKLIST;
    HWND client = NULLHANDLE;
    const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kClientClass,
                                          "Corvane Clipboard extension", 0, NULLHANDLE, 0, &client);
    if (!frame) {
        std::cerr << "corvane-sdl-demo: cannot create the frame window\n";
        return 1;
    }
    WinSetClipbrdViewer(hab, client);
    WinSetWindowPos(frame, HWND_TOP, 120, 200, 520, 360,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    QMSG qmsg{};
    while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0)) {
        WinDispatchMsg(hab, &qmsg);
    }
    WinDestroyWindow(frame);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
