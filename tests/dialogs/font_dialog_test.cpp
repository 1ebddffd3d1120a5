// The font dialog: it opens at the caller's font, the keyboard chooses family, style, size and
// emphasis, OK fills the record the program reads, Cancel leaves it, and a bad record fails.
#include "dialog_session.h"

#include "dialogs/font_dialog/font_choice.h"
#include "dialogs/font_dialog/font_dialog.h"
#include "fonts/fattrs.h"
#include "gpi/drawing.h"
#include "pm/pmlistbox.h"
#include "pm/pmstddlg.h"
#include "text/ascii.h"

#include <cstring>

namespace pm::testing {
namespace {

using dialogs::FontDialogItem;

// Drives WinFontDlg with scripted idle steps. Each dialog test sets up the FONTDLG in fd_, queues
// what the user does, and only then calls WinFontDlg, whose loop plays the steps in order whenever
// it waits for input. What the dialog shows is read inside a step, while the dialog is the active
// window, copied to locals and checked after the call. Results come back through fd_ and family_.
// The tests of offered families and sizes call the helper functions directly and open no dialog.
class FontDialogTest : public DialogSession {
protected:
    FontDialogTest() {
        // The size has to match the structure: BadRecordFails puts 12 here and the call is
        // refused.
        fd_.cbSize = sizeof fd_;
        fd_.fAttrs.usRecordLength = sizeof fd_.fAttrs;
        fd_.fAttrs.fsFontUse = FATTR_FONTUSE_NOMIX;
        fd_.fl = FNTS_HELPBUTTON | FNTS_INITFROMFATTRS;
        fd_.clrFore = CLR_BLACK;
        fd_.clrBack = CLR_WHITE;
        // The length counts the terminating null, so 32 leaves room for 31 characters.
        fd_.usFamilyBufLen = sizeof family_;
        // The record points into this same fixture, so a copy of fd_ would still write to this
        // family_.
        fd_.pszFamilyname = family_;
    }

    fonts::FontRegistry& registry() { return current_drawing()->fonts(); }

    // The record as the text view fills it for a font given as PP_FONTNAMESIZE.
    void start_at(const char* name_size) {
        const fonts::FontSpec font_spec =
            fonts::parse_font_name_size(name_size, fonts::system_font_spec()).font_spec;
        // The next line replaces the whole of fAttrs, so the use flags set by the constructor are
        // saved here and put back afterwards.
        const USHORT use = fd_.fAttrs.fsFontUse;
        fd_.fAttrs = fonts::fattrs_of(registry().font(font_spec));
        fd_.fAttrs.fsFontUse = use;
        // The size travels apart from fAttrs, as a 16.16 fixed number: 12 points become
        // 0x000C0000.
        fd_.fxPointSize = MAKEFIXED(font_spec.points, 0);
    }

    std::string selected(HWND dlg, USHORT list) {
        const SHORT i = SHORT1FROMMR(
            WinSendDlgItemMsg(dlg, list, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), nullptr));
        char text[64]{};
        // With no selection the index is LIT_NONE, which is negative; the text is then not asked
        // for and the result is an empty string.
        if (i >= 0)
            WinSendDlgItemMsg(dlg, list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof text),
                              MPFROMP(text));
        return text;
    }

    std::string item_text(HWND dlg, USHORT id) {
        char text[64]{};
        WinQueryDlgItemText(dlg, id, sizeof text, text);
        return text;
    }

    std::string preview_font(HWND dlg) {
        char text[64]{};
        ULONG found = 0;
        // QPF_NOINHERIT counts only a font set on the preview window itself, not one it would get
        // from the dialog. If there is none, the zeroed buffer gives an empty string.
        WinQueryPresParam(WinWindowFromID(dlg, dialogs::kPreview), PP_FONTNAMESIZE, 0, &found,
                          sizeof text, text, QPF_NOINHERIT);
        return text;
    }

    void type_when_idle(const char* text) {
        // The step keeps the pointer, not a copy of the text, so the text must live until the step
        // has run. String literals do.
        host_.when_idle([this, text] { host_.type(text); });
    }

    FONTDLG fd_{};
    // A marker value: finding it intact after Cancel shows that the buffer was not written.
    char family_[32] = "unchanged";
};

TEST_F(FontDialogTest, OpensAtTheCallersFontAndColours) {
    start_at("12.Courier.Bold");
    // Differs from the constructor's black, so the check below can't pass on the default colour.
    fd_.clrFore = CLR_BLUE;
    ULONG fore = 0, back = 0;
    std::string family, style, size, preview;
    bool help_shown = false;
    host_.when_idle([&] {
        const HWND dlg = WinQueryActiveWindow(HWND_DESKTOP);
        family = selected(dlg, dialogs::kFamilyList);
        style = selected(dlg, dialogs::kStyleList);
        size = item_text(dlg, dialogs::kSizeEntry);
        preview = preview_font(dlg);
        help_shown = WinIsWindowVisible(WinWindowFromID(dlg, dialogs::kHelpButton));
        const HWND sample = WinWindowFromID(dlg, dialogs::kPreview);
        ULONG found = 0;
        WinQueryPresParam(sample, PP_FOREGROUNDCOLOR, 0, &found, sizeof fore, &fore, QPF_NOINHERIT);
        WinQueryPresParam(sample, PP_BACKGROUNDCOLOR, 0, &found, sizeof back, &back, QPF_NOINHERIT);
    });
    // Queued after the reading step, so the dialog closes only once its contents have been copied.
    press_when_idle(kEsc);
    WinFontDlg(HWND_DESKTOP, HWND_DESKTOP, &fd_);
    EXPECT_EQ(family, "Courier");
    EXPECT_EQ(style, "Bold");
    EXPECT_EQ(size, "12");
    EXPECT_EQ(preview, "12.Courier.Bold");
    EXPECT_TRUE(help_shown);
    EXPECT_EQ(fore, 0x0000FFu) << "CLR_BLUE of the default colour table";
    EXPECT_EQ(back, 0xFFFFFFu) << "CLR_WHITE";
    EXPECT_EQ(fd_.lReturn, DID_CANCEL);
    EXPECT_STREQ(family_, "unchanged") << "Cancel changes nothing else";
}

TEST_F(FontDialogTest, KeyboardChoosesAndOkFillsTheRecord) {
    start_at("8.Helv");
    std::string preview;
    // Virtual key 0 with a character presses the mnemonic alone: Alt+N moves the focus to the
    // list.
    press_when_idle({0, Modifiers::Alt, "n"}); // the family list
    type_when_idle("tms");
    press_when_idle({0, Modifiers::Alt, "y"}); // the style list: Normal, Italic, Bold
    // "8.Helv" starts at Normal, so the first Down reaches Italic and the second reaches Bold.
    press_when_idle({VK_DOWN, Modifiers::None, ""});
    press_when_idle({VK_DOWN, Modifiers::None, ""});
    press_when_idle({0, Modifiers::Alt, "s"}); // the typed size, whole text selected
    // Replaces the selected 8; without the selection the digits would be added to it.
    type_when_idle("14");
    press_when_idle({0, Modifiers::Alt, "u"}); // underscore on
    host_.when_idle([&] {
        // Read in the same step as Enter but before it, because Enter ends the dialog.
        preview = preview_font(WinQueryActiveWindow(HWND_DESKTOP));
        host_.key(kEnter.vk, kEnter.mods, kEnter.text);
    });
    WinFontDlg(HWND_DESKTOP, HWND_DESKTOP, &fd_);

    EXPECT_EQ(preview, "14.Tms Rmn.Bold.Underscore");
    EXPECT_EQ(fd_.lReturn, DID_OK);
    EXPECT_STREQ(family_, "Tms Rmn");
    EXPECT_STREQ(fd_.fAttrs.szFacename, "Tms Rmn");
    // Compares the whole field, so a stray flag such as italic would fail too.
    EXPECT_EQ(fd_.fAttrs.fsSelection, FATTR_SEL_BOLD | FATTR_SEL_UNDERSCORE);
    EXPECT_EQ(fd_.fAttrs.fsFontUse, FATTR_FONTUSE_NOMIX) << "the caller's use is kept";
    EXPECT_EQ(FIXEDINT(fd_.fxPointSize), 14);
    // The text view sets the font from fAttrs: it must come out at the size chosen.
    const fonts::Result<fonts::FontSpec> back = fonts::spec_from_fattrs(fd_.fAttrs, registry());
    // Stops here on failure, since value() is read next.
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value().points, 14);
    // Each queued key was used, so the dialog did not end before the script did.
    EXPECT_EQ(host_.idle_steps_left(), 0u);
}

TEST_F(FontDialogTest, FamilyNameIsCutToTheCallersBuffer) {
    start_at("10.Times New Roman");
    // Six bytes hold the five letters of "Times" and the null; " New Roman" is cut off.
    fd_.usFamilyBufLen = 6;
    fd_.fl = FNTS_INITFROMFATTRS;
    // Starts as true so that the check fails if the step never runs.
    bool help_shown = true;
    host_.when_idle([&] {
        help_shown = WinIsWindowVisible(
            WinWindowFromID(WinQueryActiveWindow(HWND_DESKTOP), dialogs::kHelpButton));
        host_.key(kEnter.vk, kEnter.mods, kEnter.text);
    });
    WinFontDlg(HWND_DESKTOP, NULLHANDLE, &fd_);
    EXPECT_FALSE(help_shown) << "no Help button without FNTS_HELPBUTTON";
    EXPECT_EQ(fd_.lReturn, DID_OK);
    EXPECT_STREQ(family_, "Times");
}

TEST_F(FontDialogTest, OffersInstalledFamiliesAndPmNamesOnce) {
    const std::vector<std::string> families = dialogs::offered_families(registry().catalog());
    for (const char* pm_name : {"Helv", "Tms Rmn", "Courier", "System Proportional", "System VIO"})
        EXPECT_NE(std::find(families.begin(), families.end(), pm_name), families.end()) << pm_name;
    // A count of exactly 1 also covers an installed family that shares its name with a PM one: it
    // must not be listed twice.
    for (const std::string& installed : registry().catalog().families())
        EXPECT_EQ(std::count(families.begin(), families.end(), installed), 1) << installed;
    EXPECT_TRUE(std::is_sorted(families.begin(), families.end(), [](const auto& a, const auto& b) {
        return text::less_ignoring_case(a, b);
    }));
}

TEST_F(FontDialogTest, SizesComeFromTheCallersListOrTheUsualOnes) {
    // pszPtSizeList is still null from the zeroed record, so the usual sizes apply, beginning with
    // 8.
    EXPECT_EQ(dialogs::offered_sizes(fd_).front(), 8);
    // "x" is no number and 200 is not accepted as a size; both are skipped and the others keep
    // their order.
    char list[] = "6 10 x 12 200 16";
    fd_.pszPtSizeList = list;
    EXPECT_EQ(dialogs::offered_sizes(fd_), (std::vector<int>{6, 10, 12, 16}));
}

TEST_F(FontDialogTest, BadRecordFails) {
    // No key is queued, so the call has to fail before it runs a loop that waits for input.
    fd_.cbSize = 12;
    EXPECT_EQ(WinFontDlg(HWND_DESKTOP, HWND_DESKTOP, &fd_), NULLHANDLE);
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_PARAMETER);
    EXPECT_EQ(WinFontDlg(HWND_DESKTOP, HWND_DESKTOP, nullptr), NULLHANDLE);
}

} // namespace
} // namespace pm::testing
