// The clipboard on its own, with recorded links: items, sessions, and when changes are announced.
#include "clipboard/clipboard.h"

#include "pm/pmclip.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace pm {
namespace {

using namespace std::string_literals;

constexpr HAB kHab = 1;
constexpr HAB kOtherHab = 2;
// The one window that RecordingLinks knows at the start; other handles, such as 0x999, are refused
// as viewers.
constexpr HWND kViewer = 0x101;
// Any number other than the standard text formats would do, as the clipboard takes it without an
// atom table here.
constexpr ULONG kPrivate = 0xC001;

// Another program's text as the host hands it over.
SharedText desktop(std::string text) {
    return std::make_shared<const std::string>(std::move(text));
}

// Records what the clipboard tells the viewer and the desktop, in order.
class RecordingLinks : public ClipboardLinks {
public:
    // Stands in for the window manager: a test destroys or brings back a window by erasing or
    // inserting its handle.
    std::set<HWND> windows{kViewer};
    std::vector<std::string> log;
    // Kept whole and not just as text, so that a test can compare the address of the bytes and the
    // keeper, and so tell the item itself from an equal copy.
    OutgoingText last_desktop_text;
    // What the viewer does with WM_DRAWCLIPBOARD.
    std::function<void()> on_draw;

    bool is_window(HWND hwnd) override { return windows.contains(hwnd); }
    // The entry is made before the handler runs, so entries caused by the handler's own writes
    // follow it.
    void send_draw_clipboard(HWND viewer) override {
        log.push_back("draw " + std::to_string(viewer));
        if (on_draw)
            on_draw();
    }
    void set_desktop_text(pm::OutgoingText cf_text, ClipboardWriteKind kind) override {
        // The log holds the text as the desktop would see it, with LF line ends. The prefix tells
        // a write made during an announcement from an ordinary one.
        log.push_back((kind == ClipboardWriteKind::Automatic ? "automatic desktop " : "desktop ") +
                      pm::desktop_form(cf_text));
        // Moved last, since the log entry above still reads from it.
        last_desktop_text = std::move(cf_text);
    }
};

class ClipboardTest : public testing::Test {
protected:
    ClipboardTest() {
        auto recorder = std::make_unique<RecordingLinks>();
        // Taken before the move, after which the clipboard owns the recorder. Tests use this
        // pointer to look into the log and to set the viewer's behaviour.
        links = recorder.get();
        clip = std::make_unique<Clipboard>(std::move(recorder));
        EXPECT_TRUE(clip->set_viewer(kViewer).ok());
    }

    // One writer's session, as every writer of the program does it: open, set, close.
    void write(ULONG format, std::string data) {
        // A failing ASSERT leaves only this helper, not the test that called it, so a broken
        // session shows up as this failure and then as those that follow from it.
        ASSERT_TRUE(clip->open(kHab).ok());
        ASSERT_TRUE(clip->set_data(kHab, format, std::move(data)).ok());
        ASSERT_TRUE(clip->close(kHab).ok());
    }

    // One reader's session; nullopt when the format has no item.
    std::optional<std::string> read(ULONG format) {
        EXPECT_TRUE(clip->open(kHab).ok());
        const Result<const char*> data = clip->query_data(kHab, format);
        std::optional<std::string> text;
        // Copied into the string while the session is open; the pointer itself must not outlive
        // the close.
        if (data.ok())
            text = data.value();
        EXPECT_TRUE(clip->close(kHab).ok());
        return text;
    }

    // Not owned, and valid as long as clip is.
    RecordingLinks* links = nullptr;
    std::unique_ptr<Clipboard> clip;
};

using Log = std::vector<std::string>;
// The handle is printed in decimal, so for 0x101 the entry reads "draw 257".
const std::string kDraw = "draw " + std::to_string(kViewer);

TEST_F(ClipboardTest, CallsThatNeedTheClipboardOpenFailWithoutIt) {
    EXPECT_EQ(clip->close(kHab).error(), PMERR_CLIPBOARD_NOT_OPEN);
    EXPECT_EQ(clip->empty(kHab).error(), PMERR_CLIPBOARD_NOT_OPEN);
    EXPECT_EQ(clip->set_data(kHab, CF_TEXT, "x").error(), PMERR_CLIPBOARD_NOT_OPEN);
    EXPECT_EQ(clip->query_data(kHab, CF_TEXT).error(), PMERR_CLIPBOARD_NOT_OPEN);
    EXPECT_EQ(clip->next_format(kHab, 0).error(), PMERR_CLIPBOARD_NOT_OPEN);
    EXPECT_EQ(clip->open(NULLHANDLE).error(), PMERR_INVALID_HAB);

    ASSERT_TRUE(clip->open(kHab).ok());
    // The session belongs to the anchor block that opened it. Another one cannot open, and its
    // other calls are answered as if the clipboard were closed, although it is open for kHab.
    EXPECT_EQ(clip->open(kOtherHab).error(), PMERR_CLIPBOARD_ALREADY_OPEN);
    EXPECT_EQ(clip->set_data(kOtherHab, CF_TEXT, "x").error(), PMERR_CLIPBOARD_NOT_OPEN);
    EXPECT_EQ(clip->close(kOtherHab).error(), PMERR_CLIPBOARD_NOT_OPEN);
    EXPECT_EQ(clip->set_data(kHab, 0, "x").error(), PMERR_INVALID_FORMAT);
    EXPECT_TRUE(clip->close(kHab).ok());
    // No call changed an item, so the successful close has nothing to announce.
    EXPECT_TRUE(links->log.empty());
}

TEST_F(ClipboardTest, OneItemPerFormat) {
    write(CF_TEXT, "one");
    write(kPrivate, "private");
    // The second text replaces the first and leaves the private item alone; setting one format
    // does not empty the others.
    write(CF_TEXT, "two");
    EXPECT_EQ(read(CF_TEXT), "two");
    EXPECT_EQ(read(kPrivate), "private");
    EXPECT_EQ(read(CF_DSPTEXT), std::nullopt);
    // Asked with no session open; only access to the data needs one.
    EXPECT_TRUE(clip->has_format(kPrivate));
    EXPECT_FALSE(clip->has_format(CF_DSPTEXT));

    ASSERT_TRUE(clip->open(kHab).ok());
    std::vector<ULONG> formats;
    for (ULONG f = clip->next_format(kHab, 0).value(); f != 0;
         f = clip->next_format(kHab, f).value())
        formats.push_back(f);
    EXPECT_EQ(formats, (std::vector<ULONG>{CF_TEXT, kPrivate}));
    ASSERT_TRUE(clip->empty(kHab).ok());
    // Zero at once means no formats at all, the same value that ends the loop above.
    EXPECT_EQ(clip->next_format(kHab, 0).value(), 0u);
    ASSERT_TRUE(clip->close(kHab).ok());
    EXPECT_FALSE(clip->has_format(CF_TEXT));
}

TEST_F(ClipboardTest, QueriedAddressesStayReadableUntilTheLastClose) {
    write(CF_TEXT, "old");
    ASSERT_TRUE(clip->open(kHab).ok());
    const char* old_text = clip->query_data(kHab, CF_TEXT).value();
    // Replacing an item inside a session takes it out of the clipboard but not out of memory,
    // because an address already handed out may still be in use.
    ASSERT_TRUE(clip->set_data(kHab, CF_TEXT, "new").ok());
    EXPECT_STREQ(old_text, "old");
    const char* new_text = clip->query_data(kHab, CF_TEXT).value();
    // Emptying keeps that rule: both the replaced item and the current one stay readable until the
    // close.
    ASSERT_TRUE(clip->empty(kHab).ok());
    EXPECT_STREQ(old_text, "old");
    EXPECT_STREQ(new_text, "new");
    ASSERT_TRUE(clip->close(kHab).ok());
}

// A given block reaches the desktop as it is: its pages, which the host may hold on its own
// thread, and not a copy made on pm's.
TEST_F(ClipboardTest, TheDesktopGetsTheItemsOwnBytes) {
    // The string carries its zero as a fifth character, while the view below covers four: the text
    // a, CR, LF, b without its terminator.
    const auto block = std::make_shared<const std::string>("a\r\nb"s + '\0');
    const std::string_view bytes(block->data(), 4);
    // Its value plays no part; it is a shared_ptr whose identity can be followed to the desktop
    // side.
    const auto pages = std::make_shared<const int>(0);
    ASSERT_TRUE(clip->open(kHab).ok());
    ASSERT_TRUE(clip->set_data(kHab, CF_TEXT, block, pages, bytes).ok());
    ASSERT_TRUE(clip->close(kHab).ok());
    // Addresses are compared, not characters: an equal copy would fail here.
    EXPECT_EQ(links->last_desktop_text.cf_text.data(), bytes.data());
    EXPECT_EQ(links->last_desktop_text.cf_text.size(), bytes.size());
    // The same keeper arrives with the view. It is what lets the host go on reading the bytes
    // after the clipboard has dropped the item.
    EXPECT_EQ(links->last_desktop_text.keeper, pages);
    EXPECT_EQ(links->log, (Log{"desktop a\nb", kDraw}));
}

// A text item's length is known at the address handed out for it, and only there: a text
// given with a zero inside ends at the zero, as a C string does.
TEST_F(ClipboardTest, ATextItemsLengthIsKnownWhereItStarts) {
    ASSERT_TRUE(clip->open(kHab).ok());
    // The length 7 is given so that the string really contains the inner zero; without it the
    // constructor would stop at "one" and nothing would be tested.
    ASSERT_TRUE(clip->set_data(kHab, CF_TEXT, std::string("one\0two", 7)).ok());
    ASSERT_TRUE(clip->set_data(kHab, kPrivate, "private").ok());
    const char* text = clip->query_data(kHab, CF_TEXT).value();
    EXPECT_EQ(clip->text_length(text), 3u);
    EXPECT_STREQ(text, "one");
    // A length is found by the exact starting address. One character further on, an item that is
    // not text, or a string from elsewhere gives nullopt and not a guess.
    EXPECT_EQ(clip->text_length(text + 1), std::nullopt);
    EXPECT_EQ(clip->text_length(clip->query_data(kHab, kPrivate).value()), std::nullopt);
    EXPECT_EQ(clip->text_length("one"), std::nullopt);
    ASSERT_TRUE(clip->close(kHab).ok());

    // This text comes in already in the clipboard's own form, so its length is 4 with the CR
    // counted.
    clip->on_desktop_text_changed(std::make_shared<const std::string>("a\r\nb"),
                                  DesktopTextForm::CfText);
    ASSERT_TRUE(clip->open(kHab).ok());
    EXPECT_EQ(clip->text_length(clip->query_data(kHab, CF_TEXT).value()), 4u);
    ASSERT_TRUE(clip->close(kHab).ok());
}

TEST_F(ClipboardTest, NestedOpensAnnounceOnceAtTheLastClose) {
    ASSERT_TRUE(clip->open(kHab).ok());
    ASSERT_TRUE(clip->open(kHab).ok());
    ASSERT_TRUE(clip->set_data(kHab, CF_TEXT, "x").ok());
    // Opens by the same anchor block are counted. After two opens this close brings the count to
    // one: nothing is sent yet and the other anchor block is still kept out.
    ASSERT_TRUE(clip->close(kHab).ok());
    EXPECT_TRUE(links->log.empty());
    EXPECT_EQ(clip->open(kOtherHab).error(), PMERR_CLIPBOARD_ALREADY_OPEN);
    ASSERT_TRUE(clip->close(kHab).ok());
    EXPECT_EQ(links->log, (Log{"desktop x", kDraw}));
    EXPECT_TRUE(clip->open(kOtherHab).ok());
    EXPECT_TRUE(clip->close(kOtherHab).ok());
}

TEST_F(ClipboardTest, WhatASessionSendsToTheDesktopAndTheViewer) {
    struct Case {
        const char* name;
        std::function<void(Clipboard&)> session;
        Log expected;
    };
    // What is sent depends on the state at the close, not on the single calls: emptying and then
    // setting a text gives one desktop write with "t", not an empty one first. Formats other than
    // CF_TEXT concern the viewer alone, and a session that only reads is silent.
    const Case cases[] = {
        {"read only", [](Clipboard& c) { (void)c.query_data(kHab, CF_TEXT); }, {}},
        {"text, CR LF to LF",
         [](Clipboard& c) { (void)c.set_data(kHab, CF_TEXT, "a\r\nb\rc"); },
         {"desktop a\nb\nc", kDraw}},
        {"invalid UTF-8 repaired",
         [](Clipboard& c) { (void)c.set_data(kHab, CF_TEXT, "\xFF"); },
         {"desktop \xEF\xBF\xBD", kDraw}},
        {"private only", [](Clipboard& c) { (void)c.set_data(kHab, kPrivate, "p"); }, {kDraw}},
        {"display text only",
         [](Clipboard& c) { (void)c.set_data(kHab, CF_DSPTEXT, "d"); },
         {kDraw}},
        {"empty with text", [](Clipboard& c) { (void)c.empty(kHab); }, {"desktop ", kDraw}},
        {"empty, then text",
         [](Clipboard& c) {
             (void)c.empty(kHab);
             (void)c.set_data(kHab, CF_TEXT, "t");
         },
         {"desktop t", kDraw}},
    };
    for (const Case& c : cases) {
        // Each case starts with a text in place, so that "empty with text" has something to
        // remove. The log is cleared afterwards, as this write is announced too.
        write(CF_TEXT, "before");
        links->log.clear();
        ASSERT_TRUE(clip->open(kHab).ok());
        c.session(*clip);
        ASSERT_TRUE(clip->close(kHab).ok());
        EXPECT_EQ(links->log, c.expected) << c.name;
    }
}

TEST_F(ClipboardTest, EmptyingAnEmptyClipboardIsNoChange) {
    ASSERT_TRUE(clip->open(kHab).ok());
    // The call succeeds, but no item went away, so neither the viewer nor the desktop hears of it.
    ASSERT_TRUE(clip->empty(kHab).ok());
    ASSERT_TRUE(clip->close(kHab).ok());
    EXPECT_TRUE(links->log.empty());
}

TEST_F(ClipboardTest, ViewerIsToldAfterTheClipboardIsReleased) {
    std::optional<std::string> seen;
    // The assignment happens inside the writer's close, so a filled value shows that the new text
    // could already be read then.
    links->on_draw = [&] { seen = read(CF_TEXT); };
    write(CF_TEXT, "hello");
    EXPECT_EQ(seen, "hello");
    EXPECT_EQ(links->log, (Log{"desktop hello", kDraw}));
}

TEST_F(ClipboardTest, WriteBackDuringAnAnnouncementReachesTheDesktopOnly) {
    // The handler writes each time it is told. If its own write were announced, it would be told
    // again and would never finish.
    links->on_draw = [&] {
        const std::optional<std::string> text = read(CF_TEXT);
        write(CF_TEXT, "[" + text.value_or("") + "]");
    };
    write(CF_TEXT, "x");
    // The write-back goes to the desktop marked as automatic and no second draw follows it.
    EXPECT_EQ(links->log, (Log{"desktop x", kDraw, "automatic desktop [x]"}));
    EXPECT_EQ(read(CF_TEXT), "[x]");

    // Once the announcement is over, the program's own change is announced like any other.
    links->on_draw = nullptr;
    links->log.clear();
    write(CF_TEXT, "y");
    EXPECT_EQ(links->log, (Log{"desktop y", kDraw}));
}

TEST_F(ClipboardTest, ViewerChangesAndDestruction) {
    EXPECT_EQ(clip->viewer(), kViewer);
    // A refused handle leaves the current viewer in place.
    EXPECT_EQ(clip->set_viewer(0x999).error(), PMERR_INVALID_HWND);
    EXPECT_EQ(clip->viewer(), kViewer);

    // The window vanishes without a word to the clipboard, which has to ask is_window before it
    // names or tells the viewer.
    links->windows.clear();
    EXPECT_EQ(clip->viewer(), NULLHANDLE);
    write(CF_TEXT, "nobody told");
    EXPECT_EQ(links->log, (Log{"desktop nobody told"}));

    links->windows.insert(kViewer);
    EXPECT_TRUE(clip->set_viewer(kViewer).ok());
    // NULLHANDLE is not looked up as a window: it is the way to have no viewer, so it must be
    // accepted.
    EXPECT_TRUE(clip->set_viewer(NULLHANDLE).ok());
    links->log.clear();
    write(CF_TEXT, "none");
    EXPECT_EQ(links->log, (Log{"desktop none"}));
}

TEST_F(ClipboardTest, DesktopChangeReplacesEveryFormatAndIsNotEchoed) {
    write(CF_TEXT, "ours");
    write(kPrivate, "private");
    links->log.clear();

    std::optional<std::string> seen;
    links->on_draw = [&] { seen = read(CF_TEXT); };
    // With no session open the change applies at once, within this call, and the viewer has been
    // told when it returns.
    clip->on_desktop_text_changed(desktop("theirs\nline"));
    // The draw stands alone: text that came from the desktop is not sent back to it.
    EXPECT_EQ(links->log, (Log{kDraw}));
    EXPECT_EQ(seen, "theirs\r\nline");
    EXPECT_FALSE(clip->has_format(kPrivate));

    // A null text means that the desktop has none. The items go and the viewer is told, so seen
    // turns from the text to nullopt.
    clip->on_desktop_text_changed(nullptr);
    EXPECT_EQ(links->log, (Log{kDraw, kDraw}));
    EXPECT_EQ(seen, std::nullopt);
    EXPECT_FALSE(clip->has_format(CF_TEXT));
}

TEST_F(ClipboardTest, DesktopTextComesInWhole) {
    struct Case {
        const char* name;
        std::string desktop;
        std::string text;
    };
    // C3 before "(" is one broken character and the bracket survives; the cut-off F0 9F 98 gives
    // one U+FFFD for its three bytes. "4\r\r\n" holds a lone CR and then a CR LF, hence two line
    // ends. An empty text is still an item, so it reads as "" and not as nullopt.
    const Case cases[] = {
        {"invalid UTF-8", "a\xC3(\xF0\x9F\x98", "a\xEF\xBF\xBD(\xEF\xBF\xBD"},
        {"NULs carried as U+2400", "a\0b\0"s,
         "a\xE2\x90\x80"
         "b\xE2\x90\x80"},
        {"mixed line ends", "1\n2\r\n3\r4\r\r\n", "1\r\n2\r\n3\r\n4\r\n\r\n"},
        {"empty text", "", ""},
    };
    for (const Case& c : cases) {
        clip->on_desktop_text_changed(desktop(c.desktop));
        EXPECT_EQ(read(CF_TEXT), c.text) << c.name;
    }
}

TEST_F(ClipboardTest, DesktopChangeWhileOpenWaitsForTheCloseAndWins) {
    ASSERT_TRUE(clip->open(kHab).ok());
    ASSERT_TRUE(clip->set_data(kHab, CF_TEXT, "ours").ok());
    clip->on_desktop_text_changed(desktop("theirs"));
    // The session goes on seeing its own item; the arrival is only remembered.
    EXPECT_STREQ(clip->query_data(kHab, CF_TEXT).value(), "ours");
    EXPECT_TRUE(links->log.empty());
    ASSERT_TRUE(clip->close(kHab).ok());
    // The draw is the only entry, without "desktop ours": sending the session's text would
    // overwrite what another program put there later.
    EXPECT_EQ(links->log, (Log{kDraw})) << "the desktop's newer text is not overwritten";
    EXPECT_EQ(read(CF_TEXT), "theirs");
}

TEST_F(ClipboardTest, DesktopChangeDuringAnAnnouncementIsAnnouncedAfterIt) {
    std::vector<std::string> seen;
    links->on_draw = [&] {
        seen.push_back(read(CF_TEXT).value_or("-"));
        // True in the first announcement only. In the second, seen already has three entries here,
        // so the handler does not set off a change for ever.
        if (seen.size() == 1)
            clip->on_desktop_text_changed(desktop("theirs"));
        // The handler goes on reading after the desktop change arrived: it sees no change yet.
        seen.push_back(read(CF_TEXT).value_or("-"));
    };
    write(CF_TEXT, "ours");
    // The first pair is one announcement, with the change arriving between its two reads; the
    // second pair is the announcement that follows it.
    EXPECT_EQ(seen, (std::vector<std::string>{"ours", "ours", "theirs", "theirs"}));
    EXPECT_EQ(links->log, (Log{"desktop ours", kDraw, kDraw}));
}

TEST_F(ClipboardTest, LargeDesktopTextIsTakenWhole) {
    // Shifts go from left to right: 50 MiB divided by 64 is 819,200 lines, each of 63 letters and
    // an LF.
    const std::size_t lines = 50u << 20 >> 6;
    std::string big;
    big.reserve(lines * 64);
    for (std::size_t i = 0; i < lines; ++i)
        big.append(63, static_cast<char>('a' + i % 26)).push_back('\n');
    clip->on_desktop_text_changed(desktop(std::move(big)));
    ASSERT_TRUE(clip->open(kHab).ok());
    // The view measures the text up to its first zero, so the size below also shows that nothing
    // cut it short.
    const std::string_view text = clip->query_data(kHab, CF_TEXT).value();
    // Each LF has become CR LF, so a line grows from 64 to 65 bytes.
    EXPECT_EQ(text.size(), lines * 65);
    EXPECT_EQ(text.substr(0, 65), std::string(63, 'a') + "\r\n");
    // The last line has index 819,199, which leaves 17 when divided by 26, so it is made of the
    // letter r.
    EXPECT_EQ(text.substr(text.size() - 65), std::string(63, 'a' + (lines - 1) % 26) + "\r\n");
    ASSERT_TRUE(clip->close(kHab).ok());
}

} // namespace
} // namespace pm
