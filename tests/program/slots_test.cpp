// The ten clipboard slots and Save to clipboard through the real program: what the view, pm's
// clipboard and the desktop's clipboard hold after each switch and save.
#include "program_test.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane::test {
namespace {

class Slots : public ProgramTest {
protected:
    const std::optional<std::string>& desktop() { return p_.host().desktop_clipboard(); }
};

// The desktop sees LF line ends; the view and pm's clipboard CR LF.
std::string lf(std::string text) {
    for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
        text.erase(at, 1);
    return text;
}

TEST_F(Slots, EditedTextIsKeptInTheSlotLeftAndComesBackWithIt) {
    p_.clipboard_before_start("T");
    p_.then([&] {
        EXPECT_EQ(view_text(), "T");
        set_view_text("T2", 2, 2);
        send_command(IDM_CLIP_2);
        EXPECT_EQ(view_text(), "");
        EXPECT_EQ(ulClipCurrent, 2u);
        EXPECT_FALSE(view_changed());
    });
    p_.then([&] {
        EXPECT_EQ(desktop(), "") << "slot 2 was empty";
        send_command(IDM_CLIP_0);
        EXPECT_EQ(view_text(), "T2");
        EXPECT_EQ(ulClipCurrent, 0u);
    });
    int writes = 0;
    p_.then([&] {
        EXPECT_EQ(desktop(), "T2");
        writes = p_.host().clipboard_writes();
        send_command(IDM_CLIP_0);
        EXPECT_EQ(view_text(), "T2") << "the current slot again changes nothing";
    });
    p_.then([&] { EXPECT_EQ(p_.host().clipboard_writes(), writes); });
    run({});
}

TEST_F(Slots, ASlotLeftEmptyGivesTheEmptyTextBack) {
    p_.clipboard_before_start("A");
    p_.then([&] {
        send_command(IDM_CLIP_5);
        send_command(IDM_CLIP_0); // slot 5 now holds nothing: the view was empty when it was left
        EXPECT_EQ(view_text(), "A");
        send_command(IDM_CLIP_5);
        EXPECT_EQ(view_text(), "");
        set_view_text("B", 1, 1);
        send_command(IDM_CLIP_0);
        WinSetWindowText(hwndViewMLE, "");
        send_command(IDM_CLIP_5);
        EXPECT_EQ(view_text(), "B");
        WinSetWindowText(hwndViewMLE, "");
        send_command(IDM_CLIP_0);
        send_command(IDM_CLIP_5);
        EXPECT_EQ(view_text(), "") << "the block from the first visit is not used again";
    });
    p_.then([&] { EXPECT_EQ(desktop(), ""); });
    run({});
}

// A text longer than the 36608 bytes an export buffer of fixed size would hold reaches the
// clipboard whole, through a slot switch and through Save to clipboard.
TEST_F(Slots, LongTextsAreStoredRestoredAndSavedWhole) {
    std::string text;
    while (text.size() < 40000)
        text += "line of a long text\r\n";
    p_.then([&] {
        set_view_text(text, 0, 0);
        send_command(IDM_CLIP_3);
        send_command(IDM_CLIP_0);
        EXPECT_EQ(view_text(), text);
        send_command(IDM_SAVE_TO_CLIPBOARD);
        EXPECT_EQ(view_text(), text) << "the save is not merged into the view again";
        EXPECT_FALSE(view_changed());
    });
    p_.then([&] { EXPECT_EQ(desktop(), lf(text)); });
    run({});
}

TEST_F(Slots, SaveWithAnEmptyViewWritesNothingAndSaveInAppendModeDoesNotDouble) {
    p_.clipboard_before_start("x");
    p_.then([&] {
        WinSetWindowText(hwndViewMLE, "");
        send_command(IDM_SAVE_TO_CLIPBOARD);
        send_command(IDM_MODE_APPEND);
        set_view_text("edited", 6, 6);
    });
    p_.then([&] {
        EXPECT_EQ(desktop(), "x");
        send_command(IDM_SAVE_TO_CLIPBOARD);
        EXPECT_EQ(view_text(), "edited");
    });
    p_.then([&] { EXPECT_EQ(desktop(), "edited"); });
    run({});
}

} // namespace
} // namespace corvane::test
