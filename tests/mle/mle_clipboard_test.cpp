// The control's own MLM_CUT, MLM_COPY and MLM_PASTE through the CF_TEXT clipboard, as another
// program on the desktop sees them.
#include "mle_session.h"

#include "pm/pmclip.h"

namespace pm::mle::testing {
namespace {

using MleClipboard = MleSession;

// Sends the control its clipboard messages and compares their results with the host's desktop
// clipboard, where a line break is a single LF although text() gives CR LF. Positions and returned
// counts take a break as one character, so 0 to 7 covers "one", the break and "two".
TEST_F(MleClipboard, CopyAndCutPutTheSelectionOnTheClipboard) {
    load("one\r\ntwo three");
    select(0, 7);
    EXPECT_EQ(send(MLM_COPY), 7);
    pump();
    EXPECT_EQ(host_.desktop_clipboard(), std::optional<std::string>("one\ntwo"))
        << "LF on the desktop";
    EXPECT_EQ(text(), "one\r\ntwo three");
    select(7, 13);
    EXPECT_EQ(send(MLM_CUT), 6);
    pump();
    EXPECT_EQ(host_.desktop_clipboard(), std::optional<std::string>(" three"));
    EXPECT_EQ(text(), "one\r\ntwo");
    select(2, 2);
    EXPECT_EQ(send(MLM_COPY), 0) << "nothing selected, nothing copied";
    EXPECT_EQ(host_.desktop_clipboard(), std::optional<std::string>(" three"));
}

TEST_F(MleClipboard, PasteInsertsAnotherProgramsText) {
    load("[]");
    host_.set_desktop_clipboard("pasted\nline");
    // Lets the library take in the other program's clipboard change before the paste.
    pump();
    select(1, 1);
    // 6 + 1 + 4 characters make 11, and the cursor goes from 1 to 12.
    EXPECT_EQ(send(MLM_PASTE), 11);
    EXPECT_EQ(text(), "[pasted\r\nline]");
    EXPECT_EQ(cursor(), 12);
    host_.set_desktop_clipboard(std::nullopt);
    pump();
    EXPECT_EQ(send(MLM_PASTE), 0) << "no text there";
    EXPECT_EQ(text(), "[pasted\r\nline]");
}

} // namespace
} // namespace pm::mle::testing
