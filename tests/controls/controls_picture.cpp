// Renders the standard controls in a frame as a PNG: the picture of their look in
// docs/controls.png (run: controls_picture docs/controls.png).
#include "pm/pm.h"
#include "screen_picture.h"

namespace {

// Shows a frame with a gray client full of controls and hands the result to write_screen_picture.
// The callback passed in main registers the client class, makes the frame, sizes and activates it,
// and then calls fill. That function creates the children through one helper and puts them into
// the states worth seeing by sending messages: checked, selected, disabled, limited. Its last step
// is the focus, since an entry field looks different with and without it.
MRESULT EXPENTRY gray_client(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_PAINT)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    const HPS hps = WinBeginPaint(hwnd, NULLHANDLE, nullptr);
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    WinFillRect(hps, &r, CLR_PALEGRAY);
    WinEndPaint(hps);
    return nullptr;
}

// The parent is also the owner, so notifications go to the client. HWND_BOTTOM puts each new
// control behind its earlier siblings, so the z-order follows the order of creation.
HWND control(HWND parent, PCSZ cls, PCSZ text, ULONG style, LONG x, LONG y, LONG cx, LONG cy,
             ULONG id) {
    return WinCreateWindow(parent, cls, text, style | WS_VISIBLE, x, y, cx, cy, parent, HWND_BOTTOM,
                           id, nullptr, nullptr);
}

// Positions count from the client's lower left corner, so a larger y is higher up: the first label
// at y 232 stands just above its field, which ends at 206 + 24 = 230.
void fill(HWND client) {
    control(client, WC_STATIC, "~Target", SS_TEXT | DT_LEFT | DT_TOP | DT_MNEMONIC, 12, 232, 120,
            16, 1);
    const HWND find = control(client, WC_ENTRYFIELD, "", ES_LEFT | ES_AUTOSCROLL | ES_MARGIN, 12,
                              206, 250, 24, 2);
    WinSetWindowText(find, "selected text");
    WinSendMsg(find, EM_SETSEL, MPFROM2SHORT(0, 8), nullptr);
    control(client, WC_STATIC, "Replacement", SS_TEXT | DT_LEFT | DT_TOP, 12, 186, 120, 16, 3);
    const HWND repl = control(client, WC_ENTRYFIELD, "", ES_LEFT | ES_MARGIN, 12, 160, 250, 24, 4);
    WinSetWindowText(repl, "not focused");
    const HWND cs =
        control(client, WC_BUTTON, "Case ~sensitive", BS_AUTOCHECKBOX, 12, 128, 130, 22, 5);
    WinSendMsg(cs, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    control(client, WC_BUTTON, "~Global", BS_AUTOCHECKBOX, 150, 128, 100, 22, 6);
    const HWND spin = control(client, WC_SPINBUTTON, "",
                              SPBS_MASTER | SPBS_NUMERICONLY | SPBS_JUSTLEFT, 12, 96, 90, 24, 7);
    // The upper limit goes first, then the lower one, so the range is 1 to 400 and the 42 set next
    // lies inside it.
    WinSendMsg(spin, SPBM_SETLIMITS, MPFROMLONG(400), MPFROMLONG(1));
    WinSendMsg(spin, SPBM_SETCURRENTVALUE, MPFROMLONG(42), nullptr);
    control(client, WC_STATIC, "Line", SS_TEXT | DT_LEFT | DT_VCENTER, 110, 96, 40, 24, 8);
    control(client, WC_BUTTON, "~Find", BS_PUSHBUTTON | BS_DEFAULT, 12, 12, 80, 28, 9);
    control(client, WC_BUTTON, "~Cancel", BS_PUSHBUTTON, 100, 12, 80, 28, 10);
    const HWND help =
        control(client, WC_BUTTON, "~Help", BS_PUSHBUTTON | BS_HELP, 188, 12, 80, 28, 11);
    WinEnableWindow(help, FALSE);
    control(client, WC_STATIC, "Emphasis", SS_GROUPBOX, 12, 46, 250, 44, 12);
    // WS_GROUP starts a group here; the next radio button has no such style and so belongs to the
    // same group.
    const HWND r1 = control(client, WC_BUTTON, "~Underscore", BS_AUTORADIOBUTTON | WS_GROUP, 20, 52,
                            110, 20, 13);
    control(client, WC_BUTTON, "~Strikeout", BS_AUTORADIOBUTTON, 136, 52, 110, 20, 14);
    WinSendMsg(r1, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    const HWND list = control(client, WC_LISTBOX, "", 0, 280, 12, 170, 236, 15);
    for (const char* name :
         {"Courier", "Helv", "Helvetica", "System Monospaced", "System Proportional", "System VIO",
          "Times New Roman", "Tms Rmn", "WarpSans", "DejaVu Sans", "DejaVu Sans Mono",
          "DejaVu Serif", "Liberation Mono", "Liberation Sans", "Liberation Serif"})
        WinSendMsg(list, LM_INSERTITEM, MPFROMSHORT(LIT_SORTASCENDING), MPFROMP(name));
    // The index is zero-based and counts in sorted order, not in the order of insertion: item 6 is
    // "Liberation Mono".
    WinSendMsg(list, LM_SELECTITEM, MPFROMSHORT(6), MPFROMLONG(TRUE));
    const ULONG red = 0xC80000;
    const HWND title = control(client, WC_STATIC, "CORVANE", SS_TEXT | DT_CENTER | DT_VCENTER, 460,
                               200, 100, 40, 16);
    WinSetPresParam(title, PP_FOREGROUNDCOLOR, sizeof red, const_cast<ULONG*>(&red));
    WinSetPresParam(title, PP_FONTNAMESIZE, 20, const_cast<char*>("14.Times New Roman"));
    control(client, WC_STATIC, "", SS_FGNDFRAME, 460, 196, 100, 48, 17);
    control(client, WC_STATIC,
            "A static with DT_WORDBREAK puts its words on as many lines as they need.",
            SS_TEXT | DT_WORDBREAK | DT_CENTER, 460, 80, 100, 110, 18);
    // The focus makes this field show its selection, while the second field keeps the unfocused
    // look.
    WinSetFocus(HWND_DESKTOP, find);
}

} // namespace

int main(int argc, char** argv) {
    // The frame of 600 x 310 placed at 10, 10 leaves a margin of 10 on all sides of the 620 x 330
    // screen.
    return pm::testing::write_screen_picture(
        argc, argv, "controls_picture", {620, 330}, [](HAB hab) {
            WinRegisterClass(hab, "GrayClient", gray_client, CS_SIZEREDRAW | CS_CLIPCHILDREN, 0);
            ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_BORDER;
            HWND client = NULLHANDLE;
            const HWND frame =
                WinCreateStdWindow(HWND_DESKTOP, 0, &flags, "GrayClient", "The standard controls",
                                   WS_CLIPCHILDREN, NULLHANDLE, 10, &client);
            WinSetWindowPos(frame, NULLHANDLE, 10, 10, 600, 310,
                            SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
            fill(client);
        });
}
