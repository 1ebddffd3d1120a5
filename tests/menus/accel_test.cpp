// Accelerator tables: which key strokes become which command and which reach the focus window
// untouched, and the table calls with their failures.
#include "menu_fixture.h"
#include "menus/accel_match.h"

namespace pm::testing {
namespace {

using menus::match_accelerator;
using pm::CharMessage;

// Checks accelerators at two levels. The AccelMatch tests hand key strokes straight to
// match_accelerator and look at the entry it returns, or null for a miss. The AccelTable tests
// register the program's table as a resource and go through the Win calls, where a match rewrites
// the message in place and a miss leaves it alone. There a table can be named by its handle,
// belong to a frame, or belong to the queue, which serves windows whose frame has none.
constexpr USHORT kCmdCopy = 154, kCmdPaste = 155, kCmdCut = 153;

// The program's table: Ctrl+Ins, Shift+Ins, Shift+Del and Ctrl+1 ... Ctrl+0.
const ACCEL kProgramAccels[] = {
    {AF_VIRTUALKEY | AF_CONTROL, VK_INSERT, kCmdCopy},
    {AF_VIRTUALKEY | AF_SHIFT, VK_INSERT, kCmdPaste},
    {AF_VIRTUALKEY | AF_SHIFT, VK_DELETE, kCmdCut},
    {AF_CHAR | AF_CONTROL, '1', 101},
    {AF_CHAR | AF_CONTROL, '2', 102},
    {AF_CHAR | AF_CONTROL, '3', 103},
    {AF_CHAR | AF_CONTROL, '4', 104},
    {AF_CHAR | AF_CONTROL, '5', 105},
    {AF_CHAR | AF_CONTROL, '6', 106},
    {AF_CHAR | AF_CONTROL, '7', 107},
    {AF_CHAR | AF_CONTROL, '8', 108},
    {AF_CHAR | AF_CONTROL, '9', 109},
    {AF_CHAR | AF_CONTROL, '0', 110},
};
// Pairs the entries with code page 437, which WinCopyAccelTable later gives back as the second
// word of the copy.
const PMACCELTABLE kProgramTable = PmAccelTableOf(437, kProgramAccels);

constexpr USHORT kVk = KC_VIRTUALKEY | KC_SCANCODE;
constexpr USHORT kChar = KC_CHAR | KC_SCANCODE;

struct StrokeCase {
    const char* name;
    CharMessage stroke;
    int command; // 0: no entry matches, the key goes on as it is
};

// Virtual-key entries need exactly the modifiers they name, so Ctrl+Shift+Ins finds nothing.
// Character entries ignore an extra Shift, and when the character matches no entry and is not a
// letter, the scan code decides: scan 0x03 with a NUL character is still the 2 key and gives 102.
// A 'q' on scan 0x02 is a letter and does not become 101.
const StrokeCase kStrokes[] = {
    {"Ctrl+Ins", {kVk | KC_CTRL, 0, VK_INSERT, 0x68}, kCmdCopy},
    {"Shift+Ins", {kVk | KC_SHIFT, 0, VK_INSERT, 0x68}, kCmdPaste},
    {"Shift+Del", {kVk | KC_SHIFT, 0, VK_DELETE, 0x69}, kCmdCut},
    {"Ctrl+1 with its character", {kChar | KC_CTRL, '1', 0, 0x02}, 101},
    {"Ctrl+0 with its character", {kChar | KC_CTRL, '0', 0, 0x0B}, 110},
    // An X11 keyboard may give a control code, no character, or another layout's one.
    {"Ctrl+2 as a NUL character", {kChar | KC_CTRL, 0, 0, 0x03}, 102},
    {"Ctrl+3 as ESC", {kChar | KC_CTRL, 0x1B, 0, 0x04}, 103},
    {"Ctrl+5 without a character", {KC_SCANCODE | KC_CTRL, 0, 0, 0x06}, 105},
    {"Ctrl+1 on a layout where the key types '&'", {kChar | KC_CTRL, '&', 0, 0x02}, 101},
    {"a letter typed on the 1 key stays that letter", {kChar | KC_CTRL, 'q', 0, 0x02}, 0},
    {"Ctrl+Shift+1 ('!')", {kChar | KC_CTRL | KC_SHIFT, '!', 0, 0x02}, 101},
    // The keys the Edit menu shows without an entry reach the focus window.
    {"Alt+Backspace", {kVk | KC_CHAR | KC_ALT, 8, VK_BACKSPACE, 0x0E}, 0},
    {"Del", {kVk, 0, VK_DELETE, 0x69}, 0},
    {"Ins", {kVk, 0, VK_INSERT, 0x68}, 0},
    {"Ctrl+Shift+Ins", {kVk | KC_CTRL | KC_SHIFT, 0, VK_INSERT, 0x68}, 0},
    {"a plain 1", {kChar, '1', 0, 0x02}, 0},
    {"Alt+1", {kChar | KC_ALT, '1', 0, 0x02}, 0},
    {"Ctrl+Alt+1", {kChar | KC_CTRL | KC_ALT, '1', 0, 0x02}, 0},
    {"the release of Ctrl+1", {kChar | KC_CTRL | KC_KEYUP | KC_PREVDOWN, '1', 0, 0x02}, 0},
};

TEST(AccelMatch, KeysBecomeCommandsOrGoOnUntouched) {
    for (const StrokeCase& c : kStrokes) {
        SCOPED_TRACE(c.name);
        const ACCEL* hit = match_accelerator(kProgramAccels, c.stroke);
        EXPECT_EQ(hit ? int(hit->cmd) : 0, c.command);
    }
}

TEST(AccelMatch, CharactersMatchEitherCaseAndShiftOnlyWhenNamed) {
    // The 'f' entry does not name Shift and so matches with or without it; the 'g' entry names it
    // and so needs it. Letter case is ignored: 'F' finds 'f'.
    const ACCEL table[] = {{AF_CHAR | AF_CONTROL, 'f', 1}, {AF_CHAR | AF_SHIFT | AF_ALT, 'g', 2}};
    EXPECT_EQ(match_accelerator(table, {kChar | KC_CTRL, 'F', 0, 0x21})->cmd, 1);
    EXPECT_EQ(match_accelerator(table, {kChar | KC_CTRL | KC_SHIFT, 'F', 0, 0x21})->cmd, 1);
    EXPECT_EQ(match_accelerator(table, {kChar | KC_ALT | KC_SHIFT, 'G', 0, 0x22})->cmd, 2);
    EXPECT_EQ(match_accelerator(table, {kChar | KC_ALT, 'g', 0, 0x22}), nullptr);
}

class AccelTable : public MenuSession {
protected:
    // Runs after the MenuSession constructor and before the test body, so the table is registered
    // under kMainMenu before a test loads it. What is registered is the address of a pointer,
    // which lives as long as the program.
    AccelTable() { PmRegisterResource(NULLHANDLE, kMainMenu, &kProgramTable); }

    // A WM_CHAR for the client as the loop would hand it out.
    QMSG key_message(USHORT fs, USHORT character, USHORT vk, UCHAR scan) const {
        QMSG q{};
        q.hwnd = client_;
        q.msg = WM_CHAR;
        // The low word holds the flags, the high word a repeat count of 1 and the scan code: scan
        // 0x04 gives 0x0401.
        q.mp1 = MPFROMLONG(LONG(MAKEULONG(fs, MAKEUSHORT(1, scan))));
        q.mp2 = MPFROM2SHORT(character, vk);
        return q;
    }
};

TEST_F(AccelTable, TranslateRewritesAMatchingKeyIntoTheCommandForTheWindow) {
    const HACCEL table = WinLoadAccelTable(hab_, NULLHANDLE, kMainMenu);
    ASSERT_NE(table, NULLHANDLE);
    QMSG q = key_message(kChar | KC_CTRL, '3', 0, 0x04);
    // The message starts out addressed to the client. A match turns it into a WM_COMMAND for the
    // window passed in, with the entry's command, 103 for '3'.
    ASSERT_TRUE(WinTranslateAccel(hab_, frame_, table, &q));
    EXPECT_EQ(q.hwnd, frame_);
    EXPECT_EQ(q.msg, WM_COMMAND);
    EXPECT_EQ(SHORT1FROMMP(q.mp1), 103);
    EXPECT_EQ(SHORT1FROMMP(q.mp2), CMDSRC_ACCELERATOR);
    // The table has Shift+Del but no plain Del, so this is a miss.
    QMSG untouched = key_message(kVk, 0, VK_DELETE, 0x69);
    const QMSG before = untouched;
    EXPECT_FALSE(WinTranslateAccel(hab_, frame_, table, &untouched));
    EXPECT_EQ(untouched.msg, before.msg);
    EXPECT_EQ(untouched.mp2, before.mp2);
    EXPECT_TRUE(WinDestroyAccelTable(table));
}

TEST_F(AccelTable, AFrameWithFcfAcceltableHoldsItsTableUntilItGoes) {
    // FCF_ACCELTABLE makes the frame load the table registered under the resource id given below,
    // kMainMenu.
    ULONG flags = FCF_TITLEBAR | FCF_ACCELTABLE;
    HWND client = NULLHANDLE;
    const HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kRecorderClass, "", 0,
                                          NULLHANDLE, kMainMenu, &client);
    const HACCEL table = WinQueryAccelTable(hab_, frame);
    ASSERT_NE(table, NULLHANDLE);
    // Its own table, copied from the resource: count, code page, the entries.
    USHORT copy[2 + 3 * 13] = {};
    // Two header words and 13 entries of three words make 41 words, 82 bytes, and the call returns
    // the number of bytes copied.
    EXPECT_EQ(WinCopyAccelTable(table, copy, sizeof copy), sizeof copy);
    EXPECT_EQ(copy[0], 13);
    EXPECT_EQ(copy[1], 437);
    // Entry 3, counted from zero, starts at word 2 + 3 * 3 = 11 with its flags, and its key
    // follows at word 12.
    EXPECT_EQ(copy[2 + 3 * 3 + 1], '1');
    QMSG q = key_message(kVk | KC_SHIFT, 0, VK_INSERT, 0x68);
    EXPECT_TRUE(WinTranslateAccel(hab_, frame, NULLHANDLE, &q)) << "the frame's own table";
    EXPECT_EQ(SHORT1FROMMP(q.mp1), kCmdPaste);
    WinDestroyWindow(frame);
    EXPECT_FALSE(WinDestroyAccelTable(table)) << "it went with the frame";
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_HACCEL);
}

TEST_F(AccelTable, BadHandlesAndMissingResourcesFail) {
    EXPECT_EQ(WinLoadAccelTable(hab_, NULLHANDLE, 4711), NULLHANDLE);
    EXPECT_EQ(WinGetLastError(hab_), PMERR_RESOURCE_NOT_FOUND);
    const HACCEL table = WinLoadAccelTable(hab_, NULLHANDLE, kMainMenu);
    ASSERT_TRUE(WinDestroyAccelTable(table));
    // A destroyed handle stays refused, also once its slot holds a new table.
    const HACCEL next = WinLoadAccelTable(hab_, NULLHANDLE, kMainMenu);
    EXPECT_NE(next, table);
    EXPECT_FALSE(WinSetAccelTable(hab_, table, frame_));
    EXPECT_EQ(WinGetLastError(hab_), PMERR_INVALID_HACCEL);
    QMSG q = key_message(kChar | KC_CTRL, '1', 0, 0x02);
    EXPECT_FALSE(WinTranslateAccel(hab_, frame_, table, &q));
    // The failed translation leaves the key as it was, so the same message can be used again for
    // the queue's table below.
    EXPECT_EQ(q.msg, WM_CHAR);
    EXPECT_EQ(WinCopyAccelTable(0x1234, nullptr, 0), 0u);
    EXPECT_TRUE(WinSetAccelTable(hab_, next, NULLHANDLE)) << "the queue's own table";
    EXPECT_EQ(WinQueryAccelTable(hab_, NULLHANDLE), next);
    // The queue's table serves a window whose frame has none.
    EXPECT_TRUE(WinTranslateAccel(hab_, client_, NULLHANDLE, &q));
    EXPECT_EQ(SHORT1FROMMP(q.mp1), 101);
}

} // namespace
} // namespace pm::testing
