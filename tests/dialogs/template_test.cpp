// Dialog templates: items laid out in dialog units of the dialog's font, presentation
// parameters, where the dialog opens, the first focus, item texts, and templates that cannot
// be made.
#include "dialog_session.h"

#include <cstring>

namespace pm::testing {
namespace {

constexpr ULONG kVis = WS_VISIBLE;

// Two entries. Item 104 below gives that count by hand, so it has to change along with this array.
const DLGPRESPARAM kRedTimes[] = {PmFontParam("14.Times New Roman"),
                                  PmColorParam(PP_FOREGROUNDCOLOR, 200, 0, 0)};
// Item 105 is the first tab stop, since 104 has none. The focus test relies on that, and on 11
// being a different item that can take the focus.
const DLGITEM kItems[] = {
    {WC_STATIC, 104, "CORVANE", 54, 61, 101, 11, kVis | WS_GROUP | SS_TEXT | DT_MNEMONIC, kRedTimes,
     2},
    {WC_ENTRYFIELD, 105, "", 6, 33, 131, 9, kVis | WS_TABSTOP | WS_GROUP},
    {WC_BUTTON, 11, "OK", 3, 2, 46, 16, kVis | WS_TABSTOP | WS_GROUP},
};
const DLGTEMPLATE kDialog{300, "Layout", kVis | FS_BORDER, FCF_TITLEBAR | FCF_SYSMENU, 88, 56,
                          163, 78,       kItems,           std::size(kItems)};

// The base of dialog units: a horizontal unit is a quarter of char_width, a vertical one an eighth
// of line_height.
struct Units {
    LONG char_width, line_height;
};

// The dialog's font as a window of it draws: what its units must come from.
Units units_seen_by(HWND window) {
    // The presentation space comes from the window itself, so the metrics are those of the font
    // the window draws with. They are copied into fm before the space is released.
    const HPS hps = WinGetPS(window);
    FONTMETRICS fm{};
    GpiQueryFontMetrics(hps, sizeof fm, &fm);
    WinReleasePS(hps);
    return {fm.lAveCharWidth, fm.lMaxBaselineExt};
}

// For an item the position is relative to the dialog's lower left corner, for a dialog to that of
// the desktop.
SWP pos_of(HWND hwnd) {
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    return swp;
}

using TemplateTest = DialogSession;

TEST_F(TemplateTest, ItemsStandAtTheirDialogUnitsInTheDialogsFont) {
    const HWND dlg = WinCreateDlg(HWND_DESKTOP, NULLHANDLE, nullptr, &kDialog, nullptr);
    ASSERT_NE(dlg, NULLHANDLE);
    const Units u = units_seen_by(dlg);
    // With metrics of zero every expected offset would shrink to the border and prove nothing. A
    // width of at least 4 also makes one horizontal unit at least one pixel.
    ASSERT_GT(u.char_width, 3);
    ASSERT_GT(u.line_height, 8);
    // The template's size is the inside of the frame, within its thin border and below its
    // title row; items stand from the inside's lower left corner.
    const LONG border = WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
    const LONG title = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    for (const DLGITEM& item : kItems) {
        const SWP swp = pos_of(WinWindowFromID(dlg, item.id));
        // The product is formed before the division, and the order counts. With a width of 6, x =
        // 54 gives 54 * 6 / 4 = 81, while dividing first would give 54. Remainders are dropped: x
        // = 3 gives 18 / 4 = 4. Position and size are each rounded on their own.
        EXPECT_EQ(swp.x, border + item.x * u.char_width / 4) << item.id;
        EXPECT_EQ(swp.y, border + item.y * u.line_height / 8) << item.id;
        EXPECT_EQ(swp.cx, item.cx * u.char_width / 4) << item.id;
        EXPECT_EQ(swp.cy, item.cy * u.line_height / 8) << item.id;
    }
    const SWP frame = pos_of(dlg);
    // 163 and 78 repeat the size in kDialog and must follow it. The border counts on both sides,
    // the title row in the height alone.
    EXPECT_EQ(frame.cx, 2 * border + 163 * u.char_width / 4);
    EXPECT_EQ(frame.cy, 2 * border + title + 78 * u.line_height / 8);
}

TEST_F(TemplateTest, FontOfTheTemplateSetsTheUnitsAndReachesTheItems) {
    const DLGPRESPARAM big[] = {PmFontParam("20.Helv")};
    // A copy that differs from kDialog in its font alone, so any difference in size between the
    // two dialogs comes from the units.
    DLGTEMPLATE dlgt = kDialog;
    dlgt.aPresParams = big;
    dlgt.cPresParams = 1;
    const HWND small_dlg = WinCreateDlg(HWND_DESKTOP, NULLHANDLE, nullptr, &kDialog, nullptr);
    const HWND big_dlg = WinCreateDlg(HWND_DESKTOP, NULLHANDLE, nullptr, &dlgt, nullptr);
    ASSERT_NE(big_dlg, NULLHANDLE);
    const Units small = units_seen_by(small_dlg);
    const Units large = units_seen_by(big_dlg);
    EXPECT_GT(large.char_width, small.char_width);
    EXPECT_GT(large.line_height, small.line_height);
    // The borders are the same in both dialogs and cancel out in the difference.
    EXPECT_EQ(pos_of(big_dlg).cx - pos_of(small_dlg).cx,
              163 * large.char_width / 4 - 163 * small.char_width / 4);
    // An item without a font of its own draws in the dialog's.
    const Units entry = units_seen_by(WinWindowFromID(big_dlg, 105));
    EXPECT_EQ(entry.line_height, large.line_height);
}

TEST_F(TemplateTest, ItemPresentationParametersAreSetOnTheItem) {
    const HWND dlg = WinCreateDlg(HWND_DESKTOP, NULLHANDLE, nullptr, &kDialog, nullptr);
    const HWND title = WinWindowFromID(dlg, 104);
    ULONG rgb = 0;
    ULONG found = 0;
    // The call returns the number of bytes found. QPF_NOINHERIT limits the search to the item
    // itself, so a colour set on the dialog could not make this pass.
    EXPECT_EQ(
        WinQueryPresParam(title, PP_FOREGROUNDCOLOR, 0, &found, sizeof rgb, &rgb, QPF_NOINHERIT),
        sizeof rgb);
    // 200 is 0xC8, and red stands in the third byte: 0xC80000.
    EXPECT_EQ(rgb, 0xC80000u);
    char font[40]{};
    WinQueryPresParam(title, PP_FONTNAMESIZE, 0, &found, sizeof font, font, QPF_NOINHERIT);
    EXPECT_STREQ(font, "14.Times New Roman");
    // The counterpart: item 105 names no parameters and must report 0 bytes, so the parameters of
    // 104 have not spread to its neighbour.
    EXPECT_EQ(WinQueryPresParam(WinWindowFromID(dlg, 105), PP_FOREGROUNDCOLOR, 0, &found,
                                sizeof rgb, &rgb, QPF_NOINHERIT),
              0u);
}

TEST_F(TemplateTest, DialogOpensWhereItsAlignmentSaysAndStaysOnTheScreen) {
    ULONG flags = FCF_TITLEBAR;
    const HWND owner = WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, kRecorderClass, "Owner",
                                          0, NULLHANDLE, 1, nullptr);
    WinSetWindowPos(owner, NULLHANDLE, 200, 100, 400, 300, SWP_MOVE | SWP_SIZE);
    // A throwaway dialog that supplies the units. They are needed for the expected positions
    // before the first case is created, and both templates use the default font.
    const HWND probe = WinCreateDlg(HWND_DESKTOP, NULLHANDLE, nullptr, &kDialog, nullptr);
    const Units u = units_seen_by(probe);
    WinDestroyWindow(probe);
    // The template stands at 8, 8 in dialog units. With a width of 6 that is 8 * 6 / 4 = 12
    // pixels; vertically 8 units are exactly one line height.
    const LONG dx = 8 * u.char_width / 4;
    const LONG dy = 8 * u.line_height / 8;
    struct Case {
        const char* name;
        ULONG align;
        Point pointer;
        LONG x, y; // expected lower left corner
    };
    const LONG border = WinQuerySysValue(HWND_DESKTOP, SV_CXBORDER);
    // The full outer size of the dialog, needed for the last case. 143 and 47 repeat the template
    // in the loop below and must change with it.
    const LONG cx = 2 * border + 143 * u.char_width / 4;
    const LONG cy =
        2 * border + WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR) + 47 * u.line_height / 8;
    // The expected corner is a base point plus dx, dy: the owner's corner, the screen's, or the
    // pointer. In the last case the pointer at 1020, 760 would put the dialog over the edge, so
    // its right and top edges are expected to lie exactly at 1024 and 768.
    const Case cases[] = {
        {"relative to the owner", 0, {0, 0}, 200 + dx, 100 + dy},
        {"relative to the screen", FS_SCREENALIGN, {0, 0}, dx, dy},
        {"relative to the pointer", FS_MOUSEALIGN, {500, 300}, 500 + dx, 300 + dy},
        {"pushed back onto the screen", FS_MOUSEALIGN, {1020, 760}, 1024 - cx, 768 - cy},
    };
    for (const Case& c : cases) {
        const DLGTEMPLATE dlgt{500,     "Find ", FS_BORDER | c.align, FCF_TITLEBAR, 8, 8, 143, 47,
                               nullptr, 0};
        // Set before the dialog is created, since FS_MOUSEALIGN takes the pointer's place at that
        // moment.
        WinSetPointerPos(HWND_DESKTOP, c.pointer.x, c.pointer.y);
        const HWND dlg = WinCreateDlg(HWND_DESKTOP, owner, nullptr, &dlgt, nullptr);
        const SWP swp = pos_of(dlg);
        // Created with WinCreateDlg, the dialog has an owner but is not modal, and the host must
        // see the plain role.
        EXPECT_EQ(host_.window(dlg)->role, WindowRole::Dialog) << c.name;
        EXPECT_EQ(host_.window(dlg)->owner, owner) << c.name;
        EXPECT_EQ(swp.x, c.x) << c.name;
        EXPECT_EQ(swp.y, c.y) << c.name;
        WinDestroyWindow(dlg);
    }
}

// For WM_INITDLG mp1 is the window about to get the focus and mp2 the creation parameter, read
// here as a string, so the creator must pass one. TRUE says that the procedure has set the focus
// itself; with FALSE the dialog would go on to focus 105.
MRESULT EXPENTRY focusing_dlg_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg != WM_INITDLG)
        return WinDefDlgProc(hwnd, msg, mp1, mp2);
    log_event("first " + std::to_string(WinQueryWindowUShort(HWNDFROMMP(mp1), QWS_ID)) +
              ", params " + static_cast<const char*>(mp2));
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(hwnd, 11));
    return MRFROMLONG(TRUE);
}

TEST_F(TemplateTest, InitDialogAnswerDecidesTheFirstFocus) {
    WinCreateDlg(HWND_DESKTOP, NULLHANDLE, nullptr, &kDialog, nullptr);
    EXPECT_EQ(focus_id(), 105) << "the first tab stop";
    events().clear();
    char params[] = "given";
    WinCreateDlg(HWND_DESKTOP, NULLHANDLE, focusing_dlg_proc, &kDialog, params);
    EXPECT_EQ(focus_id(), 11) << "the procedure's choice stays";
    EXPECT_EQ(events(), std::vector<std::string>{"first 105, params given"});
}

TEST_F(TemplateTest, ItemTextsAndNumbers) {
    const HWND dlg = WinCreateDlg(HWND_DESKTOP, NULLHANDLE, nullptr, &kDialog, nullptr);
    EXPECT_TRUE(WinSetDlgItemText(dlg, 105, "needle"));
    // Room for three characters and the terminator, so "needle" comes back as "nee" with a length
    // of 3.
    char text[4]{};
    EXPECT_EQ(WinQueryDlgItemText(dlg, 105, sizeof text, text), 3);
    EXPECT_STREQ(text, "nee");
    // No item has id 999. The buffer still holds "nee" from before, so the empty string shows that
    // it is cleared when the query fails.
    EXPECT_EQ(WinQueryDlgItemText(dlg, 999, sizeof text, text), 0);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_HWND);

    struct Case {
        const char* text;
        BOOL is_signed;
        BOOL ok;
        SHORT value;
    };
    // Signed texts must fit -32768 to 32767, unsigned ones 0 to 65535. 40000 therefore passes as
    // unsigned alone, and the SHORT then holds the same 16 bits, 40000 - 65536 = -25536. 70000
    // fits neither range. Trailing letters and an empty text are refused, not read as far as they
    // go.
    const Case cases[] = {
        {"123", TRUE, TRUE, 123},  {"-5", TRUE, TRUE, -5},
        {"-5", FALSE, FALSE, 0},   {"40000", FALSE, TRUE, SHORT(40000)},
        {"40000", TRUE, FALSE, 0}, {"12a", TRUE, FALSE, 0},
        {"", TRUE, FALSE, 0},      {"70000", FALSE, FALSE, 0},
    };
    for (const Case& c : cases) {
        WinSetDlgItemText(dlg, 105, c.text);
        SHORT value = 0;
        EXPECT_EQ(WinQueryDlgItemShort(dlg, 105, &value, c.is_signed), c.ok) << c.text;
        // The value is compared on success alone; after a failure the table's 0 is a filler.
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    // USHORT(-7) is 65529. The TRUE makes the call read it as signed and write "-7", two
    // characters.
    WinSetDlgItemShort(dlg, 105, USHORT(-7), TRUE);
    EXPECT_EQ(WinQueryDlgItemText(dlg, 105, sizeof text, text), 2);
    EXPECT_STREQ(text, "-7");
}

const ULONG kPalette[16] = {0x000000, 0xFFFFFF};
const char* const kRows[] = {"01", "10"};
const PMPALETTEIMAGE kPicture{2, 2, kPalette, kRows};
// Makes number 1000 available as a bitmap. 1001 is left unregistered in this file, and the failing
// cases depend on that.
const PmResource kPictureResource(NULLHANDLE, 1000, &kPicture);

TEST_F(TemplateTest, TemplatesThatCannotBeMadeFailCleanly) {
    // The byte 0xFF announces a number, low byte first: 0xE8 + 0x03 * 256 = 232 + 768 = 1000. The
    // next array has 0xE9 and so gives 1001.
    const char present[] = {'\xFF', '\xE8', '\x03', 0}; // bitmap 1000
    const char missing[] = {'\xFF', '\xE9', '\x03', 0}; // bitmap 1001
    struct Case {
        const char* name;
        PCSZ item_class;
        PCSZ text;
        ULONG style;
        ERRORID error; // PMERR_OK: made
    };
    // The style decides how the text is read. "#1001" names a resource under SS_BITMAP and is
    // plain text under SS_TEXT. "#1000" fails as an icon because that number is registered as a
    // bitmap.
    const Case cases[] = {
        {"unknown class", "NoSuchClass", "x", 0, PMERR_INVALID_CLASS},
        {"missing bitmap", WC_STATIC, missing, SS_BITMAP, PMERR_RESOURCE_NOT_FOUND},
        {"present bitmap", WC_STATIC, present, SS_BITMAP, PMERR_OK},
        {"missing bitmap by number", WC_STATIC, "#1001", SS_BITMAP, PMERR_RESOURCE_NOT_FOUND},
        {"bitmap as an icon", WC_STATIC, "#1000", SS_ICON, PMERR_RESOURCE_NOT_FOUND},
        {"a text that looks like a number", WC_STATIC, "#1001", SS_TEXT, PMERR_OK},
    };
    // The baseline for the leak check: after each case, made or failed, the host must be back at
    // this number of windows.
    const auto windows_before = host_.windows_top_first().size();
    for (const Case& c : cases) {
        // The good button comes first, so a failing second item stops the creation when part of
        // the dialog may already exist and has to be taken down again.
        const DLGITEM items[] = {
            {WC_BUTTON, 1, "OK", 4, 4, 40, 14, kVis | WS_TABSTOP},
            {c.item_class, 2, c.text, 4, 20, 40, 14, kVis | c.style},
        };
        const DLGTEMPLATE dlgt{400, "Bad", kVis, FCF_TITLEBAR, 0, 0, 100, 50, items, 2};
        // Reading the last error also resets it, so the check below cannot see one left by an
        // earlier case.
        WinGetLastError(hab_);
        const HWND dlg = WinCreateDlg(HWND_DESKTOP, NULLHANDLE, logging_dlg_proc, &dlgt, nullptr);
        EXPECT_EQ(dlg != NULLHANDLE, c.error == PMERR_OK) << c.name;
        if (!dlg) {
            EXPECT_EQ(WinGetLastError(hab_), c.error) << c.name;
        }
        if (dlg)
            WinDestroyWindow(dlg);
        pump();
        EXPECT_EQ(host_.windows_top_first().size(), windows_before) << c.name;
    }
    // Two of the six cases can be made, and each logs one pair. The failing four must not send
    // WM_INITDLG to the procedure at all.
    EXPECT_EQ(events(), (std::vector<std::string>{"INITDLG", "focus 1", "INITDLG", "focus 1"}))
        << "only the dialogs that were made whole start";
    EXPECT_EQ(WinLoadDlg(HWND_DESKTOP, NULLHANDLE, nullptr, NULLHANDLE, 4242, nullptr), NULLHANDLE);
    EXPECT_EQ(WinGetLastError(hab_), PMERR_RESOURCE_NOT_FOUND);
    // Without a template there is no dialog to wait for, so the call must return DID_ERROR at once
    // and not enter a loop.
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, NULLHANDLE, nullptr, NULLHANDLE, 4242, nullptr), DID_ERROR);
    EXPECT_EQ(WinProcessDlg(NULLHANDLE), DID_ERROR);
}

} // namespace
} // namespace pm::testing
