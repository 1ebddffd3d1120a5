// The text transfer functions on the real view: the pieces of a long insert, the selection
// copied out, and the private cut, copy and paste that leave the plain-text clipboard alone.
#include "clipview/CLPMLE.h"
#include "program_session.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace corvane::test {
namespace {

// Stands before the pane in the view's procedure chain and notes the byte length of every
// MLM_INSERT's text when it is sent (the scratch block is reused for the next piece).
class InsertPieces {
public:
    // Installing the procedure hands back the one it replaces, kept in next_ for forwarding. The
    // static procedure has no object of its own and finds one through active_, so two watchers
    // must not be alive at once.
    explicit InsertPieces(HWND view) : view_(view), next_(WinSubclassWindow(view, &proc)) {
        active_ = this;
    }
    // The old procedure goes back first: proc reads active_ for each message, so clearing it while
    // proc is still installed would make the next message dereference null.
    ~InsertPieces() {
        WinSubclassWindow(view_, next_);
        active_ = nullptr;
    }
    InsertPieces(const InsertPieces&) = delete;
    InsertPieces& operator=(const InsertPieces&) = delete;
    const std::vector<std::size_t>& lengths() const { return lengths_; }

private:
    // The length is taken before forwarding and counts bytes up to the terminating NUL, not
    // characters. Each message is passed on, so the insert itself still happens.
    static MRESULT EXPENTRY proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        if (msg == MLM_INSERT)
            active_->lengths_.push_back(std::strlen(static_cast<const char*>(mp1)));
        return active_->next_(hwnd, msg, mp1, mp2);
    }
    static InsertPieces* active_;
    HWND view_;
    PFNWP next_;
    std::vector<std::size_t> lengths_;
};
InsertPieces* InsertPieces::active_ = nullptr;

struct PieceCase {
    std::string text;
    std::vector<std::size_t> pieces;
};

TEST(InsertMemBuf, LongTextsGoInPiecesInOrderAndArriveWhole) {
    const std::size_t k = 61440;
    // A character and a line end that straddle the first piece's end.
    const std::string split_char = std::string(k - 1, 'a') + "\xC3\xA9" + std::string(10, 'b');
    // This is k + 2 bytes: the first piece ends with the CR and the second holds "\nb", 2 bytes.
    // Likewise split_char is k + 11 bytes, its second piece being the last byte of the two-byte
    // character and ten b's.
    const std::string split_line = std::string(k - 1, 'a') + "\r\n" + "b";
    const PieceCase cases[] = {
        {std::string(k, 'a'), {k}},
        {std::string(k + 1, 'a'), {k, 1}},
        {std::string(2 * k + 5, 'a'), {k, k, 5}},
        {split_char, {k, 11}},
        {split_line, {k, 2}},
    };
    pm::test::TempFolder folder;
    ProgramRun p(folder.file("user-profile.ini"));
    p.then([&] {
        for (const PieceCase& c : cases) {
            // The view is emptied before the watcher exists, and each pass makes a new watcher, so
            // its lengths belong to this case alone.
            WinSetWindowText(hwndViewMLE, "");
            InsertPieces pieces(hwndViewMLE);
            InsertMemBuf(c.text.c_str(), FALSE, hwndViewMLE);
            EXPECT_EQ(pieces.lengths(), c.pieces) << c.text.size() << " bytes";
            // A plain comparison keeps a failure from printing texts of 60 KB and more.
            EXPECT_TRUE(view_text() == c.text) << c.text.size() << " bytes arrive whole";
        }
        set_view_text("0123456789", 5, 9);
        // The selection 5 to 9, "5678", is replaced, and with TRUE the new text ends up selected:
        // "XY" covers offsets 5 to 7.
        InsertMemBuf("XY", TRUE, hwndViewMLE);
        EXPECT_EQ(view_text(), "01234XY9");
        LONG lo, hi;
        EXPECT_EQ(GetSelIPT(lo, hi), 2);
        EXPECT_EQ(lo, 5);
        EXPECT_EQ(hi, 7);
    });
    p.then_close();
    EXPECT_EQ(p.run(), 0);
}

TEST(GetSelText, CopiesTheSelectionWithCrLfLineEnds) {
    pm::test::TempFolder folder;
    ProgramRun p(folder.file("user-profile.ini"));
    p.then([&] {
        set_view_text("ab\ncd!", 5, 0); // made backwards: the cursor before the anchor
        LONG lo, hi;
        EXPECT_EQ(GetSelIPT(lo, hi), 5);
        EXPECT_EQ(lo, 0);
        char* pBuffer = nullptr;
        // The control counts "ab\ncd" as 5 characters, while the copy has 6 bytes because the line
        // end becomes CR LF. The caller owns the buffer and releases it with DosFreeMem; the
        // assertion stops the step before an unset pointer is read.
        ASSERT_EQ(GetSelText(pBuffer, hwndViewMLE), 6);
        EXPECT_STREQ(pBuffer, "ab\r\ncd");
        EXPECT_EQ(DosFreeMem(pBuffer), NO_ERROR);

        WinSendMsg(hwndViewMLE, MLM_SETSEL, MPFROMLONG(2), MPFROMLONG(2));
        char* untouched = nullptr;
        EXPECT_EQ(GetSelText(untouched, hwndViewMLE), 0);
        EXPECT_EQ(untouched, nullptr);
        // The whole text is counted as "ab\r\ncd!", 7 bytes, whatever is selected.
        EXPECT_EQ(QueryMLEBytes(hwndViewMLE), 7);
        WinSetWindowText(hwndViewMLE, "");
        EXPECT_EQ(QueryMLEBytes(hwndViewMLE), 0);
    });
    p.then_close();
    EXPECT_EQ(p.run(), 0);
}

class PrivateClipboard : public ::testing::Test {
protected:
    // Declared before p_, whose initializer takes a path from it; being destroyed in reverse
    // order, the folder also outlasts the run.
    pm::test::TempFolder folder_;
    ProgramRun p_{folder_.file("user-profile.ini")};
    // Sent rather than posted, so the command has been carried out when the call returns and the
    // next line can check its effect.
    void command(ULONG id) { WinSendMsg(hwndClient, WM_COMMAND, MPFROMSHORT(id), 0); }
};

TEST_F(PrivateClipboard, CopyAndCutLeaveThePlainTextAndPasteInsertsThePrivateText) {
    p_.clipboard_before_start("abc");
    int writes = 0;
    p_.then([&] {
        // The count is taken once the program is up, so writes made during start-up don't matter
        // to the later comparison.
        writes = p_.host().clipboard_writes();
        WinSendMsg(hwndViewMLE, MLM_SETSEL, MPFROMLONG(1), MPFROMLONG(2));
        command(IDM_COPY);
        EXPECT_EQ(view_text(), "abc");
        command(IDM_CUT);
        EXPECT_EQ(view_text(), "ac");
        // Puts the cursor after "ac", so that the cut "b" comes back at the end and the result
        // differs from the starting text.
        WinSendMsg(hwndViewMLE, MLM_SETSEL, MPFROMLONG(2), MPFROMLONG(2));
        command(IDM_PASTE);
        EXPECT_EQ(view_text(), "acb");
        WinOpenClipbrd(hab);
        EXPECT_STREQ(reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT)), "abc");
        WinCloseClipbrd(hab);
    });
    p_.then([&] {
        EXPECT_EQ(p_.host().desktop_clipboard(), "abc");
        EXPECT_EQ(p_.host().clipboard_writes(), writes)
            << "the desktop never sees the private text";
        EXPECT_EQ(view_text(), "acb") << "no announcement was merged";
    });
    p_.then_close();
    ASSERT_EQ(p_.run(), 0);
}

TEST_F(PrivateClipboard, CopyWithNothingSelectedWritesNothing) {
    p_.clipboard_before_start("abc");
    p_.then([&] {
        WinSendMsg(hwndViewMLE, MLM_SETSEL, MPFROMLONG(1), MPFROMLONG(1));
        // With the cursor at offset 1 and no selection, the cut must neither delete a character
        // nor store an empty text under ulClipPriv.
        command(IDM_CUT);
        EXPECT_EQ(view_text(), "abc");
        WinOpenClipbrd(hab);
        EXPECT_EQ(WinQueryClipbrdData(hab, ulClipPriv), 0u);
        WinCloseClipbrd(hab);
        // An outside change right after the empty cut: had the cut left the program ignoring the
        // next announcement, "new" would not reach the view.
        p_.host().set_desktop_clipboard("new");
    });
    p_.then([&] { EXPECT_EQ(view_text(), "new") << "the next change is merged as usual"; });
    p_.then_close();
    ASSERT_EQ(p_.run(), 0);
}

} // namespace
} // namespace corvane::test
