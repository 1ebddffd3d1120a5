// The edit control's text messages through the real loop: selection, lengths, transfer,
// insertion in pieces, deletion, undo, flags, limits and bad arguments.
#include "mle_session.h"

#include <cstring>

namespace pm::mle::testing {
namespace {

using MleMessages = MleSession;

// A line end takes one position but is handed out as the two bytes CR LF. In this text a and b are
// 0 and 1, the line end is 2, c and d are 3 and 4: five positions, six bytes.
TEST_F(MleMessages, TwoLineSelectionIsFivePositionsAndSixBytes) {
    load("ab\r\ncd");
    select(0, 5);
    EXPECT_EQ(send(MLM_QUERYTEXTLENGTH), 5);
    EXPECT_EQ(send(MLM_QUERYLINECOUNT), 2);
    EXPECT_EQ(send(MLM_QUERYSEL, MPFROMLONG(MLFQS_MINSEL)), 0);
    EXPECT_EQ(send(MLM_QUERYSEL, MPFROMLONG(MLFQS_MAXSEL)), 5);
    EXPECT_EQ(send(MLM_QUERYFORMATTEXTLENGTH, MPFROMLONG(0), MPFROMLONG(5)), 6);
    char buffer[16];
    // The filling makes the string comparison below depend on the control writing the closing zero
    // itself; the 6 it returns leaves that zero out.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(send(MLM_QUERYSELTEXT, MPFROMP(buffer)), 6);
    EXPECT_STREQ(buffer, "ab\r\ncd");
}

TEST_F(MleMessages, QuerySelOfABackwardSelection) {
    load("0123456789");
    // The anchor comes first, then the cursor, so this selection runs backward. The minimum and
    // maximum queries have to sort the two ends, while the anchor and cursor queries keep them as
    // they were set.
    select(9, 5);
    struct Case {
        ULONG flag;
        LONG expected;
    };
    for (const Case c : {Case{MLFQS_MINSEL, 5}, Case{MLFQS_MAXSEL, 9}, Case{MLFQS_ANCHORSEL, 9},
                         Case{MLFQS_CURSORSEL, 5}})
        EXPECT_EQ(send(MLM_QUERYSEL, MPFROMLONG(c.flag)), c.expected) << "flag " << c.flag;
    // This query packs both ends into one result, the minimum in the low half and the maximum in
    // the high half, so each has only 16 bits.
    const MRESULT both = WinSendMsg(mle_, MLM_QUERYSEL, MPFROMLONG(MLFQS_MINMAXSEL), nullptr);
    EXPECT_EQ(SHORT1FROMMR(both), 5);
    EXPECT_EQ(SHORT2FROMMR(both), 9);
}

TEST_F(MleMessages, FormatTextLengthCountsLineEndsAsTwoBytes) {
    // A lone LF, a lone CR and a CR LF pair each become one line end. That makes eight positions:
    // a, end, b, end, c, end, d, é. In bytes they are 1+2+1+2+1+2+1+2 = 12.
    load("a\nb\rc\r\nd\xC3\xA9");
    struct Case {
        LONG start, count, bytes;
    };
    const Case cases[] = {
        {0, 8, 12},                         // every line end as CR LF, é as two bytes
        {0, 1, 1},  {1, 1, 2}, {0, -1, 12}, // a negative count runs to the end
        {7, 1, 2},  {8, 5, 0}, {100, 5, 0}, // past the end: nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(send(MLM_QUERYFORMATTEXTLENGTH, MPFROMLONG(c.start), MPFROMLONG(c.count)),
                  c.bytes)
            << c.start << "+" << c.count;
}

TEST_F(MleMessages, InsertReplacesTheSelectionAndLeavesTheCursorBehind) {
    struct Case {
        const char* before;
        LONG anchor, cursor;
        const char* inserted;
        const char* after;
        LONG cursor_after;
    };
    // Swapping anchor and cursor, as in the third row, replaces the same range, and inserting an
    // empty text just deletes the selection. In the fifth row 5 to 8 go, and three letters, one
    // line end and four letters come in, so the cursor lands at 5 + 8 = 13.
    const Case cases[] = {
        {"abc", 1, 1, "X", "aXbc", 2},
        {"abc", 1, 2, "X", "aXc", 2},
        {"abc", 2, 1, "XY", "aXYc", 3},
        {"abc", 0, 3, "", "", 0},
        {"0123456789", 5, 9, "new\nline", "01234new\r\nline9", 13},
        {"abc", 3, 3, "\r\n", "abc\r\n", 4},
    };
    for (const Case& c : cases) {
        load(c.before);
        select(c.anchor, c.cursor);
        send(MLM_INSERT, MPFROMP(c.inserted));
        EXPECT_EQ(text(), c.after) << c.before << " + " << c.inserted;
        EXPECT_EQ(cursor(), c.cursor_after);
        EXPECT_EQ(anchor(), c.cursor_after) << "nothing stays selected";
    }
}

// Pieces of 61440 bytes sent one after another at the cursor read as one text, also where a
// piece ends inside a CR LF pair or inside a character.
TEST_F(MleMessages, InsertedPiecesJoinIntoOneText) {
    constexpr std::size_t kPiece = 61440;
    std::string whole;
    while (whole.size() < kPiece - 1)
        whole += "line of text\r\n";
    // 61439 is 4388 lines of 14 bytes plus 7, so the cut falls after "line of" and leaves no stray
    // CR before the pair added next. The CR then is the last byte of the first piece.
    whole.resize(kPiece - 1);
    whole += "\r\n"; // CR ends the first piece, LF starts the second
    while (whole.size() < 2 * kPiece - 1)
        whole += "more words ";
    // The text is now one byte short of two pieces, so the first of the euro's three bytes closes
    // the second piece and the other two open the third.
    whole.resize(2 * kPiece - 1);
    whole += "\xE2\x82\xAC tail"; // a euro sign split after its first byte
    load("");
    // MLM_INSERT reads up to a closing zero, so each piece has to be a string of its own and not a
    // pointer into the whole text.
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < whole.size(); at += kPiece)
        pieces.push_back(whole.substr(at, kPiece));
    ASSERT_EQ(pieces.size(), 3u);
    for (const std::string& piece : pieces)
        send(MLM_INSERT, MPFROMP(piece.c_str()));
    EXPECT_EQ(text(), whole);
    EXPECT_EQ(cursor(), send(MLM_QUERYTEXTLENGTH));
    // The expected length is worked out from the bytes alone: UTF-8 continuation bytes (10xxxxxx)
    // and an LF right after a CR add no position. The euro and the CR LF pair, both split between
    // pieces, thus count once each.
    LONG expected_positions = 0;
    for (std::size_t i = 0; i < whole.size(); ++i)
        if ((static_cast<unsigned char>(whole[i]) & 0xC0) != 0x80 &&
            !(whole[i] == '\n' && i > 0 && whole[i - 1] == '\r'))
            ++expected_positions;
    EXPECT_EQ(send(MLM_QUERYTEXTLENGTH), expected_positions);
}

// MLM_EXPORT copies at most count bytes and what the buffer holds, never half a CR LF pair,
// and moves start and count on by what it copied.
TEST_F(MleMessages, ExportWithASmallBufferAdvancesStartAndCount) {
    load("abc\r\ndef");
    char buffer[3];
    // The control keeps using this buffer for the exports that follow, so it has to outlive them.
    send(MLM_SETIMPORTEXPORT, MPFROMP(buffer), MPFROMLONG(sizeof buffer));
    IPT start = 0;
    ULONG count =
        static_cast<ULONG>(send(MLM_QUERYFORMATTEXTLENGTH, MPFROMLONG(0), MPFROMLONG(-1)));
    ASSERT_EQ(count, 8u);
    struct Step {
        std::string bytes;
        IPT start;
        ULONG count;
    };
    // Start moves in positions while count falls in bytes. The second step copies CR, LF and d:
    // start goes up by two from 3 to 5, count down by three from 5 to 2. The last step shows that
    // a further call at the end copies nothing and moves nothing.
    const Step steps[] = {{"abc", 3, 5}, {"\r\nd", 5, 2}, {"ef", 7, 0}, {"", 7, 0}};
    for (const Step& step : steps) {
        const LONG copied = send(MLM_EXPORT, MPFROMP(&start), MPFROMP(&count));
        // A full buffer has no room for a closing zero, so the string is built from the returned
        // byte count.
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(copied)), step.bytes);
        EXPECT_EQ(start, step.start);
        EXPECT_EQ(count, step.count);
    }
    // Position 3 is the line end, which needs two bytes where only one is allowed. The result is 0
    // although text remains, so a caller can't take 0 alone as the end of the text.
    IPT at_pair = 3;
    ULONG one = 1;
    EXPECT_EQ(send(MLM_EXPORT, MPFROMP(&at_pair), MPFROMP(&one)), 0)
        << "a CR LF pair is never split";
    EXPECT_EQ(at_pair, 3);
}

TEST_F(MleMessages, ExportStopsAtTheCountEvenWithALargerBuffer) {
    load("hello world");
    // The zeroed buffer ends the string after "wor", so the comparison doesn't depend on the
    // export adding a zero.
    char buffer[64] = {};
    send(MLM_SETIMPORTEXPORT, MPFROMP(buffer), MPFROMLONG(sizeof buffer));
    IPT start = 6;
    ULONG count = 3;
    EXPECT_EQ(send(MLM_EXPORT, MPFROMP(&start), MPFROMP(&count)), 3);
    EXPECT_STREQ(buffer, "wor");
    EXPECT_EQ(start, 9);
    EXPECT_EQ(count, 0u);
}

TEST_F(MleMessages, ImportInsertsFromTheTransferBuffer) {
    load("ad");
    char buffer[] = "b\r\nc";
    // The size leaves out the literal's closing zero, which is no part of the text to import.
    send(MLM_SETIMPORTEXPORT, MPFROMP(buffer), MPFROMLONG(sizeof buffer - 1));
    IPT at = 1;
    // The count goes in as four bytes, but the result and the new place are in positions: b, the
    // line end and c make 3, which moves the place from 1 to 4.
    EXPECT_EQ(send(MLM_IMPORT, MPFROMP(&at), MPFROMLONG(4)), 3);
    EXPECT_EQ(text(), "ab\r\ncd");
    EXPECT_EQ(at, 4);
}

TEST_F(MleMessages, DeleteAndClear) {
    load("0123456789");
    select(8, 9);
    // Positions 2 to 4 go, so the cursor behind them moves from 9 to 6. In the next deletion only
    // two of the 100 characters asked for exist from 5 on.
    EXPECT_EQ(send(MLM_DELETE, MPFROMLONG(2), MPFROMLONG(3)), 3);
    EXPECT_EQ(text(), "0156789");
    EXPECT_EQ(cursor(), 6) << "the selection moves with the text behind the deletion";
    EXPECT_EQ(send(MLM_DELETE, MPFROMLONG(5), MPFROMLONG(100)), 2) << "the count is clamped";
    EXPECT_EQ(text(), "01567");
    select(1, 3);
    EXPECT_EQ(send(MLM_CLEAR), 2);
    EXPECT_EQ(text(), "067");
    EXPECT_EQ(cursor(), 1);
}

TEST_F(MleMessages, WindowTextSetsAndReadsTheText) {
    EXPECT_TRUE(WinSetWindowText(mle_, "one\ntwo"));
    EXPECT_EQ(WinQueryWindowTextLength(mle_), 8);
    EXPECT_EQ(text(), "one\r\ntwo");
    // Five bytes hold four of text and a zero. "one" and a CR would fit, but the LF would not, so
    // the copy stops before the pair.
    char small[5];
    EXPECT_EQ(WinQueryWindowText(mle_, sizeof small, small), 3) << "never half a CR LF pair";
    EXPECT_STREQ(small, "one");
    EXPECT_TRUE(WinSetWindowText(mle_, ""));
    EXPECT_EQ(send(MLM_QUERYTEXTLENGTH), 0);
    // An empty text still has one line.
    EXPECT_EQ(send(MLM_QUERYLINECOUNT), 1);
    EXPECT_EQ(send(MLM_QUERYUNDO) & 0xFFFF, FALSE) << "a new text leaves nothing to undo";
}

TEST_F(MleMessages, ChangedFlagAndChangeNotifications) {
    EXPECT_EQ(send(MLM_QUERYCHANGED), FALSE);
    send(MLM_INSERT, MPFROMP("abc"));
    EXPECT_EQ(send(MLM_QUERYCHANGED), TRUE);
    EXPECT_EQ(notifications(), std::vector<USHORT>{MLN_CHANGE});
    EXPECT_EQ(send(MLM_SETCHANGED, MPFROMLONG(FALSE)), TRUE) << "returns the flag it replaced";
    EXPECT_EQ(send(MLM_QUERYCHANGED), FALSE);
    // The insertion's notification is dropped here, so the empty list below speaks for the
    // selection alone.
    owner_log().clear();
    select(0, 1);
    EXPECT_EQ(send(MLM_QUERYCHANGED), FALSE) << "selecting changes nothing";
    EXPECT_TRUE(notifications().empty());
}

TEST_F(MleMessages, TextLimitRefusesWithOverflow) {
    EXPECT_EQ(send(MLM_QUERYTEXTLIMIT), -1) << "no limit by default";
    load("abcdef");
    EXPECT_EQ(send(MLM_SETTEXTLIMIT, MPFROMLONG(4)), FALSE) << "the text is already longer";
    EXPECT_EQ(send(MLM_SETTEXTLIMIT, MPFROMLONG(8)), TRUE);
    EXPECT_EQ(send(MLM_QUERYTEXTLIMIT), 8);
    // The limit of 8 leaves room for two more characters after the six, so "gh" just fits and "i"
    // is one too many.
    select(6, 6);
    EXPECT_EQ(send(MLM_INSERT, MPFROMP("gh")), 2);
    EXPECT_EQ(send(MLM_INSERT, MPFROMP("i")), 0);
    EXPECT_EQ(text(), "abcdefgh");
    // The insertion that fitted may have been reported as well, so only the last notification is
    // checked for the overflow.
    const auto codes = notifications();
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), MLN_OVERFLOW);
    EXPECT_EQ(owner_log().back().overflow.afErrInd, MLFEFR_TEXT);
    EXPECT_EQ(owner_log().back().overflow.nBytesOver, 1) << "one character too many";
    // The selected characters are taken off before the limit is applied: 8 - 2 + 2 is still 8.
    select(0, 2);
    EXPECT_EQ(send(MLM_INSERT, MPFROMP("XY")), 2) << "a replacement that keeps the length fits";
    host_.key(VK_END, Modifiers::Ctrl);
    host_.type("z");
    pump();
    EXPECT_EQ(text(), "XYcdefgh") << "typing past the limit is refused too";
}

TEST_F(MleMessages, UndoQueryAndReset) {
    EXPECT_EQ(send(MLM_UNDO), FALSE);
    send(MLM_INSERT, MPFROMP("abc"));
    select(1, 2);
    send(MLM_CLEAR);
    EXPECT_EQ(text(), "ac");
    // The low half of the answer tells whether something can be undone; the high half, read after
    // the undo below, tells whether a redo is there.
    EXPECT_EQ(SHORT1FROMMR(WinSendMsg(mle_, MLM_QUERYUNDO, nullptr, nullptr)), TRUE);
    EXPECT_EQ(send(MLM_UNDO), TRUE);
    EXPECT_EQ(text(), "abc");
    EXPECT_EQ(SHORT2FROMMR(WinSendMsg(mle_, MLM_QUERYUNDO, nullptr, nullptr)), TRUE)
        << "redo is there";
    // Resetting drops the redo as well as the undo steps, but leaves the text as the last undo
    // made it.
    send(MLM_RESETUNDO);
    EXPECT_EQ(send(MLM_QUERYUNDO), 0);
    EXPECT_EQ(send(MLM_UNDO), FALSE);
    EXPECT_EQ(text(), "abc");
}

TEST_F(MleMessages, ReadOnlyStopsTheUserNotTheMessages) {
    load("abc");
    EXPECT_EQ(send(MLM_SETREADONLY, MPFROMLONG(TRUE)), FALSE);
    EXPECT_EQ(send(MLM_QUERYREADONLY), TRUE);
    // Keys and typed characters wait in the host until pump() runs the loop, so the text may be
    // checked only after it.
    host_.type("xy");
    host_.key(VK_DELETE);
    pump();
    EXPECT_EQ(text(), "abc");
    send(MLM_INSERT, MPFROMP("m"));
    EXPECT_EQ(text(), "mabc");
}

// Bad arguments get PM's failure result and an error for WinGetLastError, never a crash.
TEST_F(MleMessages, BadArgumentsAreRefused) {
    load("abc");
    // Reading the last error also clears it. Each pass of the loop below therefore starts without
    // one, and the error it finds was set by its own message.
    WinGetLastError(hab_);
    struct Case {
        const char* what;
        ULONG msg;
        MPARAM mp1;
        MPARAM mp2;
    };
    IPT start = 0;
    ULONG count = 3;
    IPT negative = -1;
    const Case cases[] = {
        {"insert of no text", MLM_INSERT, nullptr, nullptr},
        {"selection into no buffer", MLM_QUERYSELTEXT, nullptr, nullptr},
        {"export without a buffer", MLM_EXPORT, MPFROMP(&start), MPFROMP(&count)},
        {"import without a buffer", MLM_IMPORT, MPFROMP(&start), MPFROMLONG(3)},
        {"delete with a negative count", MLM_DELETE, MPFROMLONG(0), MPFROMLONG(-2)},
        {"delete from a negative place", MLM_DELETE, MPFROMLONG(-1), MPFROMLONG(1)},
        {"font into nothing", MLM_QUERYFONT, nullptr, nullptr},
        {"font from nothing", MLM_SETFONT, nullptr, nullptr},
        {"search for nothing", MLM_SEARCH, MPFROMLONG(0), nullptr},
        {"zero tab stops", MLM_SETTABSTOP, MPFROMLONG(0), nullptr},
        {"an unknown selection query", MLM_QUERYSEL, MPFROMLONG(9), nullptr},
    };
    for (const Case& c : cases) {
        const LONG result = send(c.msg, c.mp1, c.mp2);
        // The failure value depends on the message, so either of the two is accepted.
        EXPECT_TRUE(result == 0 || result == -1) << c.what;
        EXPECT_NE(WinGetLastError(hab_), PMERR_OK) << c.what;
    }
    // The buffer is set only now because the export and import cases above need a control without
    // one. From here on only the start is bad: first negative, then missing.
    char buffer[4];
    send(MLM_SETIMPORTEXPORT, MPFROMP(buffer), MPFROMLONG(sizeof buffer));
    EXPECT_EQ(send(MLM_EXPORT, MPFROMP(&negative), MPFROMP(&count)), 0) << "a negative start";
    EXPECT_EQ(send(MLM_EXPORT, nullptr, MPFROMP(&count)), 0);
    EXPECT_EQ(text(), "abc") << "nothing was changed by any of them";
    select(-5, 99);
    EXPECT_EQ(anchor(), 0);
    EXPECT_EQ(cursor(), 3) << "MLM_SETSEL clamps";
}

} // namespace
} // namespace pm::mle::testing
