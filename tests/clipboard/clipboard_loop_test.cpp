// The clipboard through the PM API and the real message loop on the headless host: announcements
// to a viewer window, the desktop's clipboard kept equal, giveable blocks and bad arguments.
#include "core/pump.h"
#include "host/headless/headless_host.h"
#include "memory/memory_manager.h"
#include "pm/pm.h"
#include "pm/pmatom.h"
#include "pm/pmclip.h"
#include "pm/pmdos.h"
#include "system/system.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// The window procedure is a static function and gets no pointer to the fixture, so it finds the
// running test through this global. One pointer is enough because gtest destroys a test's fixture
// before it makes the next.
class ClipboardLoopTest;
ClipboardLoopTest* g_test = nullptr;

class ClipboardLoopTest : public testing::Test {
protected:
    // The order matters: the system must exist before the first Win call, and g_test is set before
    // the viewer window is created, so the window procedure has a fixture from its first message.
    ClipboardLoopTest() {
        auto owned = std::make_unique<pm::HeadlessHost>();
        // The raw pointer is taken before the move, which leaves the unique_ptr null. From then on
        // the system owns the host, and this pointer is good only until the system is reset.
        host = owned.get();
        system = std::make_unique<pm::System>(std::move(owned));
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        g_test = this;
        WinRegisterClass(hab, "ClipViewer", viewer_proc, 0, 0);
        viewer = WinCreateWindow(HWND_DESKTOP, "ClipViewer", "", 0, 0, 0, 10, 10, NULLHANDLE,
                                 HWND_TOP, 1, nullptr, nullptr);
        EXPECT_TRUE(WinSetClipbrdViewer(hab, viewer));
        // The format number comes from the system atom table, so tests use private_format and
        // never assume its value.
        private_format = WinAddAtom(WinQuerySystemAtomTable(), "PRIVATE");
        // Taken last, so that blocks made while setting up are not counted against a test. Tests
        // compare with this number plus the blocks they expect to remain.
        baseline_blocks = system->service<pm::MemoryManager>().live_blocks();
    }
    // The system is torn down here and not by the implicit member destruction, which runs in
    // reverse order of declaration and would destroy log and on_draw while the system still stood.
    ~ClipboardLoopTest() override {
        g_test = nullptr;
        system.reset();
    }

    static MRESULT EXPENTRY viewer_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        if (msg != WM_DRAWCLIPBOARD)
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        // Logged before the handler runs, so whatever on_draw adds stands after its own "draw" in
        // the log.
        g_test->log.push_back("draw");
        if (g_test->on_draw)
            g_test->on_draw();
        return nullptr;
    }

    // Every writer of the program: open, a giveable block of the text and its zero, hand it
    // over, give up the writer's own access, close. Returns the block's address (0 when none
    // could be made).
    ULONGPTR put(ULONG format, std::string_view text) {
        // EXPECT and not ASSERT here and in get, because gtest's ASSERT macros work only in
        // functions that return void.
        EXPECT_TRUE(WinOpenClipbrd(hab));
        PVOID block = nullptr;
        if (DosAllocSharedMem(&block, nullptr, static_cast<ULONG>(text.size() + 1),
                              PAG_COMMIT | PAG_WRITE | OBJ_GIVEABLE) != NO_ERROR) {
            // The failure path closes the clipboard too, so that a failed put does not leave a
            // session open for the rest of the test.
            ADD_FAILURE() << "no block for the text";
            WinCloseClipbrd(hab);
            return 0;
        }
        std::memcpy(block, text.data(), text.size());
        static_cast<char*>(block)[text.size()] = '\0';
        EXPECT_TRUE(WinSetClipbrdData(hab, reinterpret_cast<ULONGPTR>(block), format, CFI_POINTER));
        EXPECT_EQ(DosFreeMem(block), NO_ERROR);
        // The two log entries bracket the close. A "draw" between them shows that the viewer was
        // told inside WinCloseClipbrd; one after "closed" would mean it was told later.
        log.push_back("closing");
        EXPECT_TRUE(WinCloseClipbrd(hab));
        log.push_back("closed");
        // By now the writer has given up its access, so callers may compare this address but must
        // not read through it.
        return reinterpret_cast<ULONGPTR>(block);
    }

    // Every reader: open, query, copy out at once, close. "-" when there is no item.
    std::string get(ULONG format) {
        EXPECT_TRUE(WinOpenClipbrd(hab));
        const ULONGPTR data = WinQueryClipbrdData(hab, format);
        // The std::string copies up to the terminating zero, and does so before the close, because
        // the address is only good while the session lasts.
        std::string text = data ? reinterpret_cast<const char*>(data) : "-";
        EXPECT_TRUE(WinCloseClipbrd(hab));
        return text;
    }

    // Not owned; it points into the system and serves to play the desktop's side and to read what
    // reached it.
    pm::HeadlessHost* host = nullptr;
    std::unique_ptr<pm::System> system;
    HAB hab = NULLHANDLE;
    HMQ hmq = NULLHANDLE;
    HWND viewer = NULLHANDLE;
    ULONG private_format = 0;
    std::size_t baseline_blocks = 0;
    std::vector<std::string> log;
    // What the viewer does with WM_DRAWCLIPBOARD.
    std::function<void()> on_draw;
};

using Log = std::vector<std::string>;

TEST_F(ClipboardLoopTest, ViewerIsToldInsideCloseAndCanReadTheNewText) {
    // The reader runs its own open and close from inside the writer's WinCloseClipbrd. The text is
    // read before push_back, so the entry carries what the viewer saw at that moment.
    on_draw = [&] { log.push_back("read " + get(CF_TEXT)); };
    put(CF_TEXT, "hello");
    EXPECT_EQ(log, (Log{"closing", "draw", "read hello", "closed"}));
    // The write itself may come back to the loop as a desktop change, so the loop is run until
    // idle before the count is checked again.
    EXPECT_EQ(pm::pump_until_idle(), pm::PumpResult::Idle);
    EXPECT_EQ(log.size(), 4u) << "nothing more is announced from the loop";
}

TEST_F(ClipboardLoopTest, OurTextReachesTheDesktopWithLfAndItsEchoIsNotAnnounced) {
    // The three line ends differ on purpose: CR LF, a lone CR and a lone LF each become one LF on
    // the desktop, which gives "one\ntwo\nthree\n".
    put(CF_TEXT, "one\r\ntwo\rthree\n");
    EXPECT_EQ(host->desktop_clipboard(), "one\ntwo\nthree\n");
    EXPECT_EQ(host->clipboard_writes(), 1);
    EXPECT_EQ(pm::pump_until_idle(), pm::PumpResult::Idle);
    EXPECT_EQ(log, (Log{"closing", "draw", "closed"}));
    // Had the echo been taken for another program's text, the item would now hold CR LF at all
    // three places instead of the mixed ends that were written.
    EXPECT_EQ(get(CF_TEXT), "one\r\ntwo\rthree\n") << "pm keeps the text as it was written";
}

TEST_F(ClipboardLoopTest, WriteBackDuringAnAnnouncementIsNotAnnouncedButReachesTheDesktop) {
    // The viewer's automatic update: whatever it is told, it puts back with a mark.
    on_draw = [&] { put(CF_TEXT, get(CF_TEXT) + "!"); };
    put(CF_TEXT, "x");
    // Outer put logs "closing", the viewer is told, its inner put logs "closing" and "closed",
    // then the outer close returns. A "draw" inside the inner pair would send the viewer round
    // again, adding a mark each time.
    EXPECT_EQ(log, (Log{"closing", "draw", "closing", "closed", "closed"}));
    EXPECT_EQ(host->desktop_clipboard(), "x!");
    // One write for "x" and one for "x!": the write-back is kept from the viewer but not from the
    // desktop.
    EXPECT_EQ(host->clipboard_writes(), 2);

    // Another program's change: announced from the loop, and that announcement's write-back
    // is not announced either.
    log.clear();
    host->set_desktop_clipboard("theirs");
    EXPECT_TRUE(log.empty()) << "nothing happens before the loop runs";
    EXPECT_EQ(pm::pump_until_idle(), pm::PumpResult::Idle);
    // No put surrounds this announcement, so the log begins with "draw", and the one pair after it
    // belongs to the viewer's write-back.
    EXPECT_EQ(log, (Log{"draw", "closing", "closed"}));
    EXPECT_EQ(host->desktop_clipboard(), "theirs!");
    EXPECT_EQ(get(CF_TEXT), "theirs!");
}

TEST_F(ClipboardLoopTest, AnotherProgramsChangeReplacesEveryFormat) {
    put(CF_TEXT, "ours");
    put(private_format, "cut text");
    log.clear();
    on_draw = [&] {
        log.push_back("text " + get(CF_TEXT));
        log.push_back("private " + get(private_format));
    };
    // The LF of the desktop text reaches readers as CR LF, and the private item goes although the
    // desktop never held it: the new text replaces the whole contents, not just CF_TEXT.
    host->set_desktop_clipboard("theirs\nline"s);
    EXPECT_EQ(pm::pump_until_idle(), pm::PumpResult::Idle);
    EXPECT_EQ(log, (Log{"draw", "text theirs\r\nline", "private -"}));

    log.clear();
    // nullopt stands for a desktop without text. That is a change as well, so the viewer is told
    // and finds no item in either format.
    host->set_desktop_clipboard(std::nullopt);
    EXPECT_EQ(pm::pump_until_idle(), pm::PumpResult::Idle);
    EXPECT_EQ(log, (Log{"draw", "text -", "private -"}));
    EXPECT_EQ(host->clipboard_writes(), 1) << "only our own text went to the desktop";
}

TEST_F(ClipboardLoopTest, PrivateFormatWriteLeavesThePlainTextAndTheDesktopAlone) {
    put(CF_TEXT, "plain");
    // The viewer drops the announcement of its own private write, which must arrive while
    // its guard is still set, that is, before WinCloseClipbrd returns.
    bool guard = false;
    // The guard is captured by reference and read when the announcement arrives. Delivered after
    // put returned, it would log "merged plain" instead of "dropped".
    on_draw = [&] { log.push_back(guard ? "dropped" : "merged " + get(CF_TEXT)); };
    log.clear();
    guard = true;
    put(private_format, "b");
    guard = false;
    EXPECT_EQ(log, (Log{"closing", "draw", "dropped", "closed"}));
    EXPECT_EQ(get(CF_TEXT), "plain");
    EXPECT_EQ(get(private_format), "b");
    EXPECT_EQ(host->desktop_clipboard(), "plain");
    // The single write is the one for "plain"; the private item caused none.
    EXPECT_EQ(host->clipboard_writes(), 1);
}

TEST_F(ClipboardLoopTest, DesktopTextWithBadBytesComesInWhole) {
    struct Case {
        const char* name;
        std::string desktop;
        std::string text;
    };
    // Each byte that cannot belong to a character becomes U+FFFD: E9 before a space gives one, the
    // encoded surrogate ED A0 80 gives three. A zero becomes U+2400, since a real one would end
    // the C string early. In the last row "\n\r" is two line ends, so it turns into two CR LF. The
    // literals are split because the "a" of "after" would otherwise be read as part of the hex
    // escape.
    const Case cases[] = {
        {"invalid UTF-8", "caf\xE9 \xED\xA0\x80!",
         "caf\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD!"},
        {"NUL bytes", "before\0after\0"s,
         "before\xE2\x90\x80"
         "after\xE2\x90\x80"},
        {"CR, LF and CR LF", "a\rb\nc\r\nd\n\r", "a\r\nb\r\nc\r\nd\r\n\r\n"},
    };
    for (const Case& c : cases) {
        host->set_desktop_clipboard(c.desktop);
        EXPECT_EQ(pm::pump_until_idle(), pm::PumpResult::Idle);
        EXPECT_EQ(get(CF_TEXT), c.text) << c.name;
    }
}

TEST_F(ClipboardLoopTest, DesktopChangeWhileOpenIsAppliedAtTheClose) {
    put(CF_TEXT, "ours");
    log.clear();
    // The session is opened by hand, not through get, because the desktop change has to arrive
    // between the query and the close.
    ASSERT_TRUE(WinOpenClipbrd(hab));
    const auto* text = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT));
    // A modal loop while the clipboard is open (a message box shown by a reader).
    host->set_desktop_clipboard("theirs");
    // The loop takes in the change but must hold it back: applying it now would replace the item
    // whose address the reader still has.
    EXPECT_EQ(pm::pump_until_idle(), pm::PumpResult::Idle);
    EXPECT_STREQ(text, "ours") << "the reader's address stays valid until it closes";
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(WinCloseClipbrd(hab));
    // Just "draw", since this close is called directly and not through put.
    EXPECT_EQ(log, (Log{"draw"}));
    EXPECT_EQ(get(CF_TEXT), "theirs");
    EXPECT_EQ(host->clipboard_writes(), 1) << "the desktop's text is not written back";
}

TEST_F(ClipboardLoopTest, FormatsAreEnumeratedAndDescribed) {
    // Written in the opposite order to the one expected below: the enumeration does not follow the
    // order of writing.
    put(private_format, "p");
    put(CF_TEXT, "t");
    ULONG info = 0;
    // The format info is asked for with the clipboard closed; unlike the query for data, it needs
    // no session.
    EXPECT_TRUE(WinQueryClipbrdFmtInfo(hab, private_format, &info));
    EXPECT_EQ(info, CFI_POINTER);
    EXPECT_FALSE(WinQueryClipbrdFmtInfo(hab, CF_DSPTEXT, &info));
    EXPECT_EQ(WinGetLastError(hab), PMERR_INVALID_FORMAT);

    ASSERT_TRUE(WinOpenClipbrd(hab));
    std::vector<ULONG> formats;
    // Zero starts the enumeration and zero ends it; in between, each returned format is the key
    // for the next.
    for (ULONG f = WinEnumClipbrdFmts(hab, 0); f != 0; f = WinEnumClipbrdFmts(hab, f))
        formats.push_back(f);
    EXPECT_EQ(formats, (std::vector<ULONG>{CF_TEXT, private_format}));
    EXPECT_TRUE(WinEmptyClipbrd(hab));
    EXPECT_EQ(WinEnumClipbrdFmts(hab, 0), 0u);
    EXPECT_TRUE(WinCloseClipbrd(hab));
    EXPECT_EQ(host->desktop_clipboard(), "") << "emptied, the desktop holds no text of ours";
}

TEST_F(ClipboardLoopTest, BadArgumentsFailWithTheirReason) {
    char not_a_block[] = "stack";
    struct Case {
        const char* name;
        std::function<ULONGPTR()> call;
        ERRORID error;
    };
    // Opened first, because otherwise the data calls would fail with PMERR_CLIPBOARD_NOT_OPEN
    // before their arguments were looked at.
    ASSERT_TRUE(WinOpenClipbrd(hab));
    PVOID block = nullptr;
    ASSERT_EQ(DosAllocSharedMem(&block, nullptr, 16, PAG_COMMIT | PAG_WRITE | OBJ_GIVEABLE),
              NO_ERROR);
    PVOID reserved = nullptr;
    // Without PAG_COMMIT the pages are only reserved: the address belongs to a pm block but there
    // is nothing to read behind it.
    ASSERT_EQ(DosAllocMem(&reserved, 4096, PAG_READ | PAG_WRITE), NO_ERROR);
    const auto data = [](const void* p) { return reinterpret_cast<ULONGPTR>(p); };
    // Each row has one thing wrong and is otherwise good, so the error it names can only come from
    // that argument.
    const Case cases[] = {
        {"open by a bad anchor block", [&] { return ULONGPTR{WinOpenClipbrd(hab + 1)}; },
         PMERR_INVALID_HAB},
        {"data not in pm memory",
         [&] { return ULONGPTR{WinSetClipbrdData(hab, data(not_a_block), CF_TEXT, CFI_POINTER)}; },
         PMERR_INVALID_PARAMETER},
        {"data in uncommitted pages",
         [&] { return ULONGPTR{WinSetClipbrdData(hab, data(reserved), CF_TEXT, CFI_POINTER)}; },
         PMERR_INVALID_PARAMETER},
        {"null data", [&] { return ULONGPTR{WinSetClipbrdData(hab, 0, CF_TEXT, CFI_POINTER)}; },
         PMERR_INVALID_PARAMETER},
        {"a handle format",
         [&] { return ULONGPTR{WinSetClipbrdData(hab, data(block), CF_TEXT, 0x0200)}; },
         PMERR_INVALID_FLAG},
        {"format 0", [&] { return ULONGPTR{WinSetClipbrdData(hab, data(block), 0, CFI_POINTER)}; },
         PMERR_INVALID_FORMAT},
        {"no such item", [&] { return WinQueryClipbrdData(hab, CF_DSPTEXT); },
         PMERR_INVALID_FORMAT},
        {"no format info out",
         [&] { return ULONGPTR{WinQueryClipbrdFmtInfo(hab, CF_TEXT, nullptr)}; },
         PMERR_INVALID_PARAMETER},
        {"viewer that is no window", [&] { return ULONGPTR{WinSetClipbrdViewer(hab, 0x7777)}; },
         PMERR_INVALID_HWND},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(), 0u) << c.name;
        // Asked right after the call, before another call can set a different error.
        EXPECT_EQ(WinGetLastError(hab), c.error) << c.name;
    }
    EXPECT_TRUE(WinCloseClipbrd(hab));
    EXPECT_FALSE(WinCloseClipbrd(hab));
    EXPECT_EQ(WinGetLastError(hab), PMERR_CLIPBOARD_NOT_OPEN);
    EXPECT_EQ(WinQueryClipbrdData(hab, CF_TEXT), 0u);
    EXPECT_EQ(WinGetLastError(hab), PMERR_CLIPBOARD_NOT_OPEN);
    // The refused calls did not take the block over, so the caller can still free it.
    EXPECT_EQ(DosFreeMem(block), NO_ERROR);
    EXPECT_EQ(DosFreeMem(reserved), NO_ERROR);
    EXPECT_TRUE(log.empty());
}

// The given block is the item itself, never copied: the writer's DosFreeMem drops only the
// writer's access, the block lives while the clipboard holds it and goes once it is replaced.
TEST_F(ClipboardLoopTest, ClipboardKeepsTheGivenBlockUntilItIsReplaced) {
    const pm::MemoryManager& memory = system->service<pm::MemoryManager>();
    const ULONGPTR given = put(CF_TEXT, "kept");
    // Still one block above the baseline after the writer's DosFreeMem: the clipboard's own hold
    // keeps it alive.
    EXPECT_EQ(memory.live_blocks(), baseline_blocks + 1);
    ASSERT_TRUE(WinOpenClipbrd(hab));
    EXPECT_EQ(WinQueryClipbrdData(hab, CF_TEXT), given);
    ASSERT_TRUE(WinCloseClipbrd(hab));
    EXPECT_EQ(get(CF_TEXT), "kept");
    // A private block is its owner's alone: the clipboard copies it.
    ASSERT_TRUE(WinOpenClipbrd(hab));
    PVOID own = nullptr;
    ASSERT_EQ(DosAllocMem(&own, 16, PAG_COMMIT | PAG_READ | PAG_WRITE), NO_ERROR);
    // Seven bytes: the six letters and the terminating zero.
    std::memcpy(own, "copied", 7);
    EXPECT_TRUE(WinSetClipbrdData(hab, reinterpret_cast<ULONGPTR>(own), CF_TEXT, CFI_POINTER));
    EXPECT_EQ(DosFreeMem(own), NO_ERROR);
    EXPECT_TRUE(WinCloseClipbrd(hab));
    // Back at the baseline: the writer freed its private block, the clipboard's copy does not
    // count as a block, and the replaced "kept" block is gone. This is checked after the close,
    // since replaced items may live until then.
    EXPECT_EQ(memory.live_blocks(), baseline_blocks);
    EXPECT_EQ(get(CF_TEXT), "copied");
}

TEST_F(ClipboardLoopTest, DestroyedViewerIsNoLongerTold) {
    EXPECT_EQ(WinQueryClipbrdViewer(hab), viewer);
    ASSERT_TRUE(WinDestroyWindow(viewer));
    // Nobody reset the viewer; destroying its window is enough for the query to answer none.
    EXPECT_EQ(WinQueryClipbrdViewer(hab), NULLHANDLE);
    put(CF_TEXT, "nobody");
    host->set_desktop_clipboard("still nobody");
    EXPECT_EQ(pm::pump_until_idle(), pm::PumpResult::Idle);
    // Both ways of announcing are covered, the close and the loop, and neither adds a "draw".
    EXPECT_EQ(log, (Log{"closing", "closed"}));
    EXPECT_EQ(get(CF_TEXT), "still nobody");
}

TEST_F(ClipboardLoopTest, LargeTextGoesToTheDesktopWhole) {
    std::string big;
    big.reserve(50u << 20);
    // Each round adds 62 letters and CR LF, 64 bytes, so the text ends at exactly 50 MiB: 819,200
    // lines. The letter is picked from the size so far, which makes neighbouring lines differ and
    // a lost or shifted line visible.
    while (big.size() + 64 <= (50u << 20))
        big.append(62, static_cast<char>('a' + big.size() % 26)).append("\r\n");
    put(CF_TEXT, big);
    ASSERT_TRUE(host->desktop_clipboard().has_value());
    const std::string& desktop = *host->desktop_clipboard();
    // Each 64-byte line loses its CR and becomes 63 bytes, 51,609,600 in all.
    EXPECT_EQ(desktop.size(), big.size() / 64 * 63);
    EXPECT_EQ(desktop.substr(desktop.size() - 63), big.substr(big.size() - 64, 62) + "\n");
    // The given block is the clipboard's item now, not a copy of it.
    EXPECT_EQ(system->service<pm::MemoryManager>().live_blocks(), baseline_blocks + 1);
}

} // namespace
