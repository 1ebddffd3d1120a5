// Serving our text: xclip and a raw requestor read every target, any size, several at once.
#include "clipboard_fixture.h"

#include "x11clip/x_connection.h"

#include "base/utf8.h"

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>

#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace corvane::test {
namespace {

using namespace std::string_literals;

// Gives the clipboard agent a text and checks what other X clients receive when they ask for the
// CLIPBOARD selection. Each test sets the text and waits until the agent owns the selection before
// it reads, since an earlier request would find no owner or another one. Ordinary reads run xclip
// as a child process; the rest go through a second xcb connection, whose window holds both the
// request lists it writes and the answers. Sizes run from ten bytes to texts far too large for one
// property write.
constexpr std::size_t kSizes[] = {10, 5'000'000, 50'000'000};

// "xclip -o -selection clipboard" with its output on a pipe, for readers that run side by side
// and are read (or killed) later.
SpawnOptions xclip_reader(const XvfbServer& x) {
    SpawnOptions options;
    options.argv = {"xclip", "-o", "-selection", "clipboard"};
    options.env = {x.display_env()};
    options.out = ChildStdout::Pipe;
    return options;
}

// A requestor of the test's own, for what xclip cannot ask: MULTIPLE, stale timestamps.
class RawRequestor {
public:
    explicit RawRequestor(const std::string& display) : c_(xcb_connect(display.c_str(), nullptr)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        window_ = xcb_generate_id(c_);
        // The window is not mapped; it only has to exist as the requestor that the answers are
        // stored on. An input-only window must have depth 0 (the value of XCB_COPY_FROM_PARENT)
        // and border width 0, or the server rejects it.
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    }
    // The destructor closes the connection, so a copy would close it twice.
    RawRequestor(const RawRequestor&) = delete;
    RawRequestor& operator=(const RawRequestor&) = delete;
    ~RawRequestor() { xcb_disconnect(c_); }

    xcb_window_t window() const { return window_; }

    xcb_atom_t atom(const char* name) { return pm::x11::intern_atom(c_, name); }

    // The property named in the owner's SelectionNotify (XCB_NONE: refused or no answer).
    xcb_atom_t convert(xcb_atom_t target, xcb_atom_t property, xcb_timestamp_t time) {
        xcb_convert_selection(c_, window_, atom("CLIPBOARD"), target, property, time);
        // xcb buffers requests; without the flush the loop below could wait for the answer to a
        // request that was not sent.
        xcb_flush(c_);
        pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
        for (;;) {
            // Drain xcb's own queue before polling: an event it has already read from the socket
            // no longer makes the descriptor readable.
            while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
                // The owner's answer arrives through SendEvent, which sets the top bit of the
                // type: 31 comes in as 159, and the mask turns it back into 31.
                const bool answer = (event->response_type & 0x7f) == XCB_SELECTION_NOTIFY;
                // Read before the event is freed; for other event types the value means nothing
                // and is dropped.
                const xcb_atom_t given =
                    reinterpret_cast<xcb_selection_notify_event_t*>(event)->property;
                std::free(event);
                // The first SelectionNotify counts as the answer, without a look at its target, so
                // conversions must be made one at a time.
                if (answer) {
                    return given;
                }
            }
            // The limit covers one wait, so an unrelated event starts it again.
            if (::poll(&fd, 1, static_cast<int>(kPatience.count())) <= 0) {
                return XCB_NONE;
            }
        }
    }

    struct Property {
        xcb_atom_t type = XCB_NONE;
        std::string bytes;
    };
    Property read(xcb_atom_t property) {
        // The delete flag is 0, so a property can be read again, as the tests do for bytes and
        // then type. The length counts 32-bit units: 1 << 20 of them is 4 MiB, the most one read
        // returns.
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window_, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
            nullptr);
        Property result;
        if (reply) {
            result.type = reply->type;
            result.bytes.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                                static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        }
        std::free(reply);
        return result;
    }

    void write_atoms(xcb_atom_t property, xcb_atom_t type, const std::vector<xcb_atom_t>& atoms) {
        // Format 32 makes the length a count of atoms, not of bytes.
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, property, type, 32,
                            static_cast<std::uint32_t>(atoms.size()), atoms.data());
        xcb_flush(c_);
    }

private:
    xcb_connection_t* c_;
    xcb_window_t window_ = XCB_NONE;
};

std::vector<xcb_atom_t> as_atoms(const std::string& bytes) {
    // Four bytes make one atom, so 32 bytes give eight; a remainder would be dropped.
    std::vector<xcb_atom_t> atoms(bytes.size() / sizeof(xcb_atom_t));
    std::memcpy(atoms.data(), bytes.data(), atoms.size() * sizeof(xcb_atom_t));
    return atoms;
}

// The parameter is the size of the text in bytes.
class ServeToXclip : public X11ClipTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(ServeToXclip, XclipReadsTheWholeText) {
    AgentHarness& agent = start_agent();
    const std::string text = test_text(GetParam(), 11);
    agent.agent().set_text(text);
    ASSERT_TRUE(wait_agent_owns());
    const ProcessOutput read = xclip_read(*x_);
    ASSERT_EQ(read.exit_code, 0);
    // EXPECT_EQ would put both texts, up to 50 million bytes each, into the failure message.
    EXPECT_TRUE(same_bytes(text, read.out));
    // Neither taking the clipboard nor serving the read may count as a wake.
    EXPECT_EQ(agent.wakes(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ServeToXclip, ::testing::ValuesIn(kSizes));

TEST_F(X11ClipTest, ServesFromTheBufferItWasGiven) {
    AgentHarness& agent = start_agent();
    const auto text = std::make_shared<const std::string>(test_text(1'000'000, 5));
    agent.agent().set_text(text);
    ASSERT_TRUE(wait_agent_owns());
    // A copy would leave this the only holder: a large text would then be in memory twice.
    EXPECT_GT(text.use_count(), 1);
    const ProcessOutput read = xclip_read(*x_);
    ASSERT_EQ(read.exit_code, 0);
    EXPECT_TRUE(same_bytes(*text, read.out));
}

// Our CF_TEXT as pm hands it over: the agent serves its desktop form (LF line ends, valid
// UTF-8), byte for byte what the text's normaliser makes, INCR for a large one, and lets go of
// the CF_TEXT once another program owns the clipboard.
TEST_F(X11ClipTest, ServesACfTextWriteInTheDesktopsForm) {
    std::string lines;
    for (int i = 0; lines.size() < 5'000'000; ++i) {
        lines += test_text(70, static_cast<unsigned>(i)) + "\r\n";
    }
    struct Case {
        const char* name;
        std::string cf_text;
        pm::ClipboardWriteKind kind;
    };
    const Case cases[] = {
        {"line ends, a lone CR, a bad byte", "one\r\ntwo\rthree\nf\xC3\xA9 \xFF\r\n",
         pm::ClipboardWriteKind::Ordinary},
        {"large, in increments", lines, pm::ClipboardWriteKind::Automatic},
    };
    AgentHarness& agent = start_agent();
    for (const Case& c : cases) {
        pm::OutgoingText text = pm::OutgoingText::of(c.cf_text);
        const std::weak_ptr<const void> kept = text.keeper;
        agent.agent().set_text(std::move(text), c.kind);
        ASSERT_TRUE(wait_agent_owns()) << c.name;
        const ProcessOutput read = xclip_read(*x_);
        ASSERT_EQ(read.exit_code, 0) << c.name;
        EXPECT_TRUE(same_bytes(pm::utf8::normalize(c.cf_text, pm::utf8::LineEnd::Lf), read.out))
            << c.name;
        const bool marked =
            xclip_read(*x_, "TARGETS").out.find("application/x-corvane-automatic-write") !=
            std::string::npos;
        EXPECT_EQ(marked, c.kind == pm::ClipboardWriteKind::Automatic) << c.name;
        EXPECT_FALSE(kept.expired()) << c.name;
        ASSERT_TRUE(xclip_write(*x_, "between"));
        ASSERT_TRUE(agent.wait_change(kPatience)) << c.name;
        EXPECT_TRUE(kept.expired()) << c.name;
    }
}

TEST_F(X11ClipTest, SeveralRequestorsReadALargeTextAtOnce) {
    AgentHarness& agent = start_agent();
    // Above the server's 16 MiB request limit, so each reader gets an INCR transfer.
    const std::string text = test_text(20'000'000, 3);
    agent.agent().set_text(text);
    ASSERT_TRUE(wait_agent_owns());
    const SpawnOptions options = xclip_reader(*x_);
    std::vector<ChildProcess> readers;
    // All three start before the first is read, so that their transfers can overlap; spawning and
    // reading in one loop would serve them in turn.
    for (int i = 0; i < 3; ++i) {
        std::string error;
        std::optional<ChildProcess> reader = ChildProcess::spawn(options, error);
        ASSERT_TRUE(reader) << error;
        readers.push_back(std::move(*reader));
    }
    // A reader that is done early blocks on its full pipe until its turn comes here.
    for (ChildProcess& reader : readers) {
        const ProcessOutput read = reader.communicate({}, kPatience);
        EXPECT_EQ(read.exit_code, 0);
        EXPECT_TRUE(same_bytes(text, read.out));
    }
}

TEST_F(X11ClipTest, ARequestorThatVanishesMidTransferHarmsNoOther) {
    AgentHarness& agent = start_agent();
    const std::string text = test_text(40'000'000, 4);
    agent.agent().set_text(text);
    ASSERT_TRUE(wait_agent_owns());
    const SpawnOptions options = xclip_reader(*x_);
    std::string error;
    std::optional<ChildProcess> quitter = ChildProcess::spawn(options, error);
    ASSERT_TRUE(quitter) << error;
    // It dies with the transfer under way (or before it began): either way no chunk is taken.
    std::this_thread::sleep_for(Millis(30));
    quitter->terminate(SIGKILL);
    // Once the process has ended its X connection is closed, so the next reader meets an agent
    // whose earlier requestor is gone.
    quitter->wait(kPatience);
    const ProcessOutput read = xclip_read(*x_);
    ASSERT_EQ(read.exit_code, 0);
    EXPECT_TRUE(same_bytes(text, read.out));
}

TEST_F(X11ClipTest, ServesEveryTextTargetInItsEncoding) {
    struct Case {
        const char* target;
        std::string expected;
    };
    // The s suffix keeps the NUL, which would otherwise end the text. These 11 bytes shrink to 8
    // as STRING: the two-byte é becomes \xe9 and the three-byte euro sign, outside Latin-1,
    // becomes '?'.
    const std::string text = "caf\xc3\xa9 \xe2\x82\xac\0\n"s;
    const Case cases[] = {
        {"UTF8_STRING", text}, {"text/plain;charset=utf-8", text}, {"text/plain", text},
        {"TEXT", text},        {"STRING", "caf\xe9 ?\0\n"s},
    };
    AgentHarness& agent = start_agent();
    agent.agent().set_text(text);
    ASSERT_TRUE(wait_agent_owns());
    for (const Case& c : cases) {
        const ProcessOutput read = xclip_read(*x_, c.target);
        EXPECT_EQ(read.exit_code, 0) << c.target;
        EXPECT_EQ(read.out, c.expected) << c.target;
    }
}

TEST_F(X11ClipTest, TargetsListsWhatWeServe) {
    AgentHarness& agent = start_agent();
    agent.agent().set_text("x");
    ASSERT_TRUE(wait_agent_owns());
    const ProcessOutput read = xclip_read(*x_, "TARGETS");
    ASSERT_EQ(read.exit_code, 0);
    // A set ignores the order of the targets, but a missing or an extra name still fails the
    // comparison.
    std::set<std::string> names;
    std::istringstream lines(read.out);
    for (std::string line; std::getline(lines, line);) {
        names.insert(line);
    }
    const std::set<std::string> expected = {
        "TARGETS",    "TIMESTAMP", "MULTIPLE", "UTF8_STRING", "text/plain;charset=utf-8",
        "text/plain", "TEXT",      "STRING"};
    EXPECT_EQ(names, expected);
}

TEST_F(X11ClipTest, MultipleConvertsEachPairAndMarksFailures) {
    AgentHarness& agent = start_agent();
    agent.agent().set_text("\xc2\xb5m");
    ASSERT_TRUE(wait_agent_owns());
    RawRequestor requestor(x_->display());
    const xcb_atom_t pairs = requestor.atom("PAIRS");
    const xcb_atom_t p1 = requestor.atom("P1");
    const xcb_atom_t p2 = requestor.atom("P2");
    const xcb_atom_t p3 = requestor.atom("P3");
    const xcb_atom_t p4 = requestor.atom("P4");
    const xcb_atom_t utf8 = requestor.atom("UTF8_STRING");
    const xcb_atom_t png = requestor.atom("image/png");
    const xcb_atom_t timestamp = requestor.atom("TIMESTAMP");
    // The list is flat: target, property, target, property. image/png is the one target here that
    // the agent does not serve.
    requestor.write_atoms(pairs, requestor.atom("ATOM_PAIR"),
                          {utf8, p1, XCB_ATOM_STRING, p2, png, p3, timestamp, p4});
    // One failed pair does not refuse the whole request: the answer still names the list's
    // property.
    ASSERT_EQ(requestor.convert(requestor.atom("MULTIPLE"), pairs, XCB_CURRENT_TIME), pairs);

    const std::vector<xcb_atom_t> answered = as_atoms(requestor.read(pairs).bytes);
    // The agent writes the outcome back into the list: the failed pair's property p3 turns into
    // XCB_NONE and the other pairs stay as sent.
    const std::vector<xcb_atom_t> expected = {utf8, p1,       XCB_ATOM_STRING, p2,
                                              png,  XCB_NONE, timestamp,       p4};
    EXPECT_EQ(answered, expected);
    EXPECT_EQ(requestor.read(p1).bytes, "\xc2\xb5m");
    EXPECT_EQ(requestor.read(p1).type, utf8);
    EXPECT_EQ(requestor.read(p2).bytes, "\xb5m");
    EXPECT_EQ(requestor.read(p2).type, XCB_ATOM_STRING);
    const RawRequestor::Property time = requestor.read(p4);
    EXPECT_EQ(time.type, XCB_ATOM_INTEGER);
    // Stops the test before the index below could run past an empty vector.
    ASSERT_EQ(time.bytes.size(), 4u);
    // Zero is XCB_CURRENT_TIME, which names no actual moment of taking ownership.
    EXPECT_NE(as_atoms(time.bytes)[0], 0u);
}

TEST_F(X11ClipTest, RefusesRequestsStampedBeforeWeOwnedTheClipboard) {
    AgentHarness& agent = start_agent();
    agent.agent().set_text("now");
    ASSERT_TRUE(wait_agent_owns());
    RawRequestor requestor(x_->display());
    const xcb_atom_t property = requestor.atom("OUT");
    const xcb_atom_t utf8 = requestor.atom("UTF8_STRING");
    // Time 1 is the server clock's first millisecond, long before the agent took the selection.
    EXPECT_EQ(requestor.convert(utf8, property, 1), XCB_NONE);
    // The same target and property now succeed, so the refusal was due to the timestamp alone.
    EXPECT_EQ(requestor.convert(utf8, property, XCB_CURRENT_TIME), property);
    EXPECT_EQ(requestor.read(property).bytes, "now");
}

} // namespace
} // namespace corvane::test
