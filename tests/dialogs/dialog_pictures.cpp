// Renders dialogs as PNGs for docs/: an About-style box from a template with coloured fonts
// and a bitmap, a dialog of entry fields, check boxes, a spin button and buttons, and a
// message box and the font dialog (run: dialog_pictures OUT_FOLDER).
#include "core/pump.h"
#include "gfx/bitmap.h"
#include "gfx/png_file.h"
#include "host/headless/headless_host.h"
#include "pm/pm.h"
#include "pm/pmstatic.h"
#include "system/system.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Opens four dialogs on a headless screen and saves each as a PNG. Every picture function makes
// its own Picture, which sets up the window system and the message queue, and passes the dialog to
// Picture::write, which lets painting finish, cuts the dialog out of the screen and writes the
// file. The two template dialogs are written straight after their creation. The message box and
// the font dialog run loops of their own, so an idle step queued beforehand takes the picture and
// then presses Esc to end the call.
constexpr ULONG kVis = WS_VISIBLE;
constexpr ULONG kCentred = SS_TEXT | DT_CENTER | DT_VCENTER | DT_MNEMONIC;

// A 40 by 40 picture: a clipboard with lines of text on it.
const ULONG kPalette[16] = {0xCCCCCC, 0x000000, 0xFFFFFF, 0x8B5A2B, 0xC0C0C0, 0x1E50C8};
// Builds 40 strings of 40 characters, each the digit of a kPalette entry. The shapes are laid over
// each other, so the order of the loops decides what stays on top.
std::vector<std::string> picture_rows() {
    std::vector<std::string> rows(40, std::string(40, '0'));
    // The board covers columns 4 to 35, with a dark edge at both sides and in row 39. Row 2 needs
    // no edge of its own, as the clip goes there.
    for (int y = 2; y < 40; ++y)
        for (int x = 4; x < 36; ++x)
            rows[std::size_t(y)][std::size_t(x)] = (x == 4 || x == 35 || y == 39) ? '1' : '3';
    for (int y = 6; y < 36; ++y)
        for (int x = 8; x < 32; ++x)
            rows[std::size_t(y)][std::size_t(x)] = '2';
    // Six lines at rows 10, 14, 18 up to 30. y % 8 alternates between 2 and 6, so they end before
    // column 27 or 23 and are 16 or 12 pixels long in turn.
    for (int y = 10; y < 34; y += 4)
        for (int x = 11; x < 29 - (y % 8); ++x)
            rows[std::size_t(y)][std::size_t(x)] = '5';
    for (int x = 14; x < 26; ++x)
        rows[0][std::size_t(x)] = rows[1][std::size_t(x)] = rows[2][std::size_t(x)] = '4';
    return rows;
}
// Keeps the characters alive that kRows points into. It must stand before kRows, because globals
// of one file are initialised in order, and must not change afterwards.
const std::vector<std::string> kRowText = picture_rows();
std::vector<const char*> row_pointers() {
    std::vector<const char*> p;
    // The reference is needed: with a copy of each string, c_str() would point into a temporary
    // that is gone after the pass.
    for (const std::string& r : kRowText)
        p.push_back(r.c_str());
    return p;
}
const std::vector<const char*> kRows = row_pointers();
const PMPALETTEIMAGE kPicture{40, 40, kPalette, kRows.data()};
const PmResource kPictureResource(NULLHANDLE, 1000, &kPicture);

// An item names such an array together with its length, as in "kTitle, 2", so a parameter added
// here needs a new count in each item that uses it.
const DLGPRESPARAM kTitle[] = {PmFontParam("14.Times New Roman"),
                               PmColorParam(PP_FOREGROUNDCOLOR, 200, 0, 0)};
const DLGPRESPARAM kVersion[] = {PmFontParam("14.Tms Rmn"),
                                 PmColorParam(PP_FOREGROUNDCOLOR, 200, 0, 0)};
const DLGPRESPARAM kSubtitle[] = {PmFontParam("12.Tms Rmn"),
                                  PmColorParam(PP_FOREGROUNDCOLOR, 200, 0, 0)};
const DLGPRESPARAM kHelv9[] = {PmFontParam("9.Helv")};
const DLGPRESPARAM kHelv12[] = {PmFontParam("12.Helv")};
const DLGPRESPARAM kHelv8[] = {PmFontParam("8.Helv")};
const char kBitmapRef[] = {'\xFF', '\xE8', '\x03', 0};

// Positions count from the lower left corner, so OK at y = 2 is at the bottom and the title at y =
// 61 near the top. Item 52 lacks kVis and is therefore created hidden.
const DLGITEM kAboutItems[] = {
    {WC_STATIC, 101, nullptr, 4, 20, 45, 55, kVis | WS_GROUP | SS_FGNDFRAME},
    {WC_STATIC, 103, nullptr, 52, 3, 108, 72, kVis | WS_GROUP | SS_FGNDFRAME},
    {WC_STATIC, 104, "CORVANE", 54, 61, 101, 11, kVis | WS_GROUP | kCentred, kTitle, 2},
    {WC_STATIC, 107, "By the Corvane team", 55, 14, 101, 8, kVis | WS_GROUP | kCentred, kHelv9, 1},
    {WC_STATIC, 108, "2026", 7, 23, 38, 10, kVis | WS_GROUP | kCentred, kHelv12, 1},
    {WC_STATIC, 109, "Free to copy and change", 55, 23, 101, 6, kVis | WS_GROUP | kCentred, kHelv8,
     1},
    {WC_STATIC, 110, "corvane@example.org", 54, 5, 103, 8, kVis | WS_GROUP | kCentred, kHelv9, 1},
    {WC_STATIC, 52, "Build 1", 56, 31, 100, 8, WS_GROUP | SS_TEXT | DT_VCENTER | DT_MNEMONIC,
     kHelv8, 1},
    {WC_STATIC, 53, "Version 0.1", 55, 42, 102, 8, kVis | WS_GROUP | kCentred, kVersion, 2},
    {WC_BUTTON, 11, "OK", 3, 2, 46, 16, kVis | WS_GROUP | WS_TABSTOP | BS_PUSHBUTTON},
    {WC_STATIC, 12, "Clipboard extensions", 53, 52, 102, 8, kVis | WS_GROUP | kCentred, kSubtitle,
     2},
    {WC_STATIC, 1000, kBitmapRef, 13, 49, 27, 22, kVis | WS_GROUP | SS_BITMAP},
};
const DLGTEMPLATE kAbout{1000,
                         "About TOVRAK",
                         kVis | WS_CLIPSIBLINGS | WS_SAVEBITS | FS_BORDER,
                         FCF_TITLEBAR | FCF_SYSMENU,
                         10,
                         10,
                         163,
                         78,
                         kAboutItems,
                         std::size(kAboutItems)};

constexpr ULONG kTab = kVis | WS_TABSTOP;
constexpr ULONG kLabel = kVis | WS_GROUP | SS_TEXT | DT_LEFT | DT_TOP | DT_MNEMONIC;
// The order of the entries is also the order in which Tab visits those with WS_TABSTOP. WS_GROUP
// starts a new group, and a ~ marks the next letter as the mnemonic.
const DLGITEM kControlItems[] = {
    {WC_ENTRYFIELD, 551, "clipboard", 6, 79, 201, 9,
     kTab | WS_GROUP | ES_LEFT | ES_AUTOSCROLL | ES_MARGIN},
    {WC_ENTRYFIELD, 552, "slot", 6, 56, 201, 9, kTab | ES_LEFT | ES_AUTOSCROLL | ES_MARGIN},
    {WC_BUTTON, 560, "Case ~sensitive", 6, 43, 76, 10, kTab | WS_GROUP | BS_AUTOCHECKBOX},
    {WC_BUTTON, 561, "~Global", 87, 43, 50, 10, kTab | WS_GROUP | BS_AUTOCHECKBOX},
    {WC_SPINBUTTON, 557, "", 6, 24, 50, 12,
     kTab | WS_GROUP | SPBS_MASTER | SPBS_NUMERICONLY | SPBS_JUSTLEFT},
    {WC_STATIC, 103, "From ~line", 62, 26, 60, 8, kLabel},
    {WC_BUTTON, 54, "~Next", 4, 4, 40, 14, kTab | WS_GROUP | BS_PUSHBUTTON | BS_DEFAULT},
    {WC_BUTTON, 58, "~Replace", 45, 4, 40, 14, kTab | WS_GROUP | BS_PUSHBUTTON},
    {WC_BUTTON, 59, "~All", 86, 4, 40, 14, kTab | WS_GROUP | BS_PUSHBUTTON},
    {WC_BUTTON, 52, "~Cancel", 127, 4, 40, 14, kTab | WS_GROUP | BS_PUSHBUTTON},
    {WC_BUTTON, 53, "~Help", 168, 4, 40, 14, kTab | WS_GROUP | BS_PUSHBUTTON | BS_HELP},
    {WC_STATIC, 101, "Target", 6, 91, 45, 8, kLabel},
    {WC_STATIC, 102, "Replacement", 6, 68, 81, 8, kLabel},
};
const DLGTEMPLATE kControls{400, "Replace", kVis | FS_BORDER, FCF_TITLEBAR | FCF_SYSMENU, 10, 10,
                            213, 101,       kControlItems,    std::size(kControlItems)};

// One picture: a fresh window system, what `show` opens, and the screen's part around it.
class Picture {
public:
    // The members are initialised before this body runs, so the window system is already there for
    // these calls. The queue has to exist before a window is created.
    Picture() {
        WinInitialize(0);
        WinCreateMsgQueue(WinQueryAnchorBlock(HWND_DESKTOP), 0);
    }
    pm::HeadlessHost& host() { return host_; }

    // Writes the screen's part under `window` with a margin around it.
    bool write(HWND window, const std::string& path) {
        // Handles the waiting messages first, painting among them, so that the pixels show the
        // finished dialog.
        pm::pump_until_idle();
        SWP swp{};
        // The position is relative to the parent, so the cut is right only for a window placed
        // directly on the desktop.
        WinQueryWindowPos(window, &swp);
        const int margin = 8;
        const pm::Size screen = host_.screen_size();
        const std::vector<std::uint32_t> pixels = host_.compose_screen(0x008080);
        const int x0 = std::max(0, int(swp.x) - margin);
        // Window positions count upwards from the bottom, pixel rows downwards from the top. On
        // the 480-pixel screen a window at y = 100 with height 200 gives 480 - 300 - 8 = 172 as
        // the first row.
        const int top = std::max(0, screen.height - int(swp.y + swp.cy) - margin);
        // Cut off at the screen's edge, so that the copy below never reads past the end of a row.
        const int w = std::min(screen.width - x0, int(swp.cx) + 2 * margin);
        const int h = std::min(screen.height - top, int(swp.cy) + 2 * margin);
        pm::gfx::Bitmap picture({w, h});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                picture.set_pixel(x, y, pixels[std::size_t((top + y) * screen.width + x0 + x)]);
        const bool ok = pm::gfx::write_png(picture, path) == pm::gfx::PngStatus::Ok;
        std::printf("%s: %dx%d\n", path.c_str(), w, h);
        return ok;
    }

private:
    // The order of these three members matters. host_ must be bound while owned_ still holds the
    // host, because system_ then takes the host over; host_ doesn't own it.
    std::unique_ptr<pm::HeadlessHost> owned_ =
        std::make_unique<pm::HeadlessHost>(pm::Size{640, 480});
    pm::HeadlessHost& host_ = *owned_;
    pm::System system_{std::move(owned_)};
};

bool about_box(const std::string& folder) {
    Picture p;
    const HWND dlg = WinCreateDlg(HWND_DESKTOP, NULLHANDLE, nullptr, &kAbout, nullptr);
    return dlg && p.write(dlg, folder + "/dialog-about.png");
}

bool controls_dialog(const std::string& folder) {
    Picture p;
    const HWND dlg = WinCreateDlg(HWND_DESKTOP, NULLHANDLE, nullptr, &kControls, nullptr);
    if (!dlg)
        return false;
    WinSendDlgItemMsg(dlg, 560, BM_SETCHECK, MPFROMSHORT(1), nullptr);
    // The limits, upper 500 and lower 1, come before the value, so that 42 is already in range
    // when it is set.
    WinSendDlgItemMsg(dlg, 557, SPBM_SETLIMITS, MPFROMLONG(500), MPFROMLONG(1));
    WinSendDlgItemMsg(dlg, 557, SPBM_SETCURRENTVALUE, MPFROMLONG(42), nullptr);
    return p.write(dlg, folder + "/dialog-controls.png");
}

bool font_dialog(const std::string& folder) {
    Picture p;
    FONTDLG fd{};
    fd.cbSize = sizeof fd;
    fd.fl = FNTS_HELPBUTTON;
    // The dialog gets a pointer to this buffer, which therefore has to live until WinFontDlg
    // returns.
    char family[32] = "Tms Rmn";
    fd.pszFamilyname = family;
    fd.usFamilyBufLen = sizeof family;
    fd.fxPointSize = MAKEFIXED(14, 0);
    // Stays false if the idle step never runs, so a dialog that failed to open counts as a
    // failure.
    bool ok = false;
    p.host().when_idle([&] {
        const HWND dlg = WinQueryActiveWindow(HWND_DESKTOP);
        WinSendDlgItemMsg(dlg, 206, BM_CLICK, nullptr, nullptr); // underscore
        ok = p.write(dlg, folder + "/font-dialog.png");
        // Without this key nothing would end the dialog's loop and WinFontDlg would not return.
        p.host().key(VK_ESC);
    });
    WinFontDlg(HWND_DESKTOP, HWND_DESKTOP, &fd);
    return ok;
}

bool message_box(const std::string& folder) {
    Picture p;
    bool ok = false;
    // Queued before the call, since WinMessageBox returns only when the box has been closed.
    p.host().when_idle([&] {
        ok = p.write(WinQueryActiveWindow(HWND_DESKTOP), folder + "/message-box.png");
        p.host().key(VK_ESC);
    });
    WinMessageBox(HWND_DESKTOP, HWND_DESKTOP,
                  "The text you searched for was not found between the cursor and the end of "
                  "the text. Turn on Global to search the whole text.",
                  "Item not found", 0, MB_OKCANCEL | MB_INFORMATION | MB_MOVEABLE);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: dialog_pictures OUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // Stops at the first picture that fails, leaving the later ones unwritten, and exits with 1.
    return about_box(folder) && controls_dialog(folder) && message_box(folder) &&
                   font_dialog(folder)
               ? 0
               : 1;
}
