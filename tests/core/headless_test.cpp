// The headless host: a program's own main loop driven by idle steps, the stall error, the
// desktop clipboard as another program sees it, and the composed screen.
#include "awkward_utf8.h"
#include "core/surface_slot.h"
#include "fixture.h"

#include <cstring>
#include <string>
#include <variant>
#include <vector>

using namespace coretest;

namespace {

// A small program written as a PM program is: it counts timer ticks and typed characters,
// and ends when its window is closed.
struct ProgramState {
    int ticks = 0;
    std::string typed;
    // Set once WinCreateWindow returns. The value stays after the window is destroyed, so the test
    // can still ask about the dead handle.
    HWND window = NULLHANDLE;
    // Set only after WinGetMsg has returned FALSE, so it stays false when an exception leaves the
    // loop.
    bool loop_ended = false;
};
// The window procedure has no parameter for the test's state and finds it here. It must be set
// before program_main runs, and it points to a local of the running test.
ProgramState* g_program = nullptr;

MRESULT EXPENTRY program_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_TIMER: ++g_program->ticks; return nullptr;
    case WM_CHAR:
        // Leaves out key releases, so that letting go of a key cannot add its character a second
        // time.
        if ((CHARMSG_FS(mp1) & KC_CHAR) && !(CHARMSG_FS(mp1) & KC_KEYUP))
            g_program->typed += static_cast<char>(CHARMSG_CHR(mp2));
        return MRFROMLONG(TRUE);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// Runs the program's whole life in one call. The test gets control back in between only through
// its idle steps, which run while WinGetMsg has nothing to deliver.
int program_main() {
    HAB hab = WinInitialize(0);
    HMQ hmq = WinCreateMsgQueue(hab, 0);
    WinRegisterClass(hab, "PROGRAM", program_proc, CS_SIZEREDRAW, 0);
    // Made hidden and without a size; the WinSetWindowPos call that follows places, shows and
    // activates it in one go.
    g_program->window = WinCreateWindow(HWND_DESKTOP, "PROGRAM", "Program", 0, 0, 0, 0, 0, 0,
                                        HWND_TOP, 1, nullptr, nullptr);
    WinSetWindowPos(g_program->window, NULLHANDLE, 10, 10, 640, 480,
                    SWP_SIZE | SWP_MOVE | SWP_SHOW | SWP_ACTIVATE);
    WinStartTimer(hab, g_program->window, 1, 300);
    QMSG qmsg;
    while (WinGetMsg(hab, &qmsg, NULLHANDLE, 0, 0))
        WinDispatchMsg(hab, &qmsg);
    g_program->loop_ended = true;
    WinDestroyWindow(g_program->window);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}

TEST(HeadlessProgram, IdleStepsDriveTheProgramsOwnLoop) {
    auto owned = std::make_unique<pm::HeadlessHost>();
    // Taken before the System becomes the owner, since `owned` is empty after the move.
    pm::HeadlessHost& host = *owned;
    pm::System system(std::move(owned));
    ProgramState state;
    g_program = &state;
    // Steps run one at a time and in this order, each when the program next waits. They capture
    // `state` by reference because the window does not exist yet when they are queued.
    host.when_idle([&] {
        EXPECT_TRUE(host.window(state.window) && host.window(state.window)->shown);
        EXPECT_EQ(host.active_window(), state.window);
        host.type("hi");
    });
    host.when_idle([&] {
        EXPECT_EQ(state.typed, "hi");
        // One short of the timer's interval of 300, so the next step must still find no tick;
        // advancing by 1 then makes it due.
        host.advance(299);
    });
    host.when_idle([&] {
        EXPECT_EQ(state.ticks, 0) << "never early";
        host.advance(1);
    });
    host.when_idle([&] {
        EXPECT_EQ(state.ticks, 1);
        // Ten intervals pass at once, yet the count goes only from 1 to 2: missed ticks are not
        // made up.
        host.advance(3000);
    });
    host.when_idle([&] {
        EXPECT_EQ(state.ticks, 2) << "one tick however late";
        host.request_close(state.window);
    });
    EXPECT_EQ(program_main(), 0);
    EXPECT_TRUE(state.loop_ended);
    EXPECT_EQ(host.idle_steps_left(), 0u);
    // The System outlives the program's WinTerminate, so its end state can be read.
    EXPECT_FALSE(WinIsWindow(0, state.window));
    EXPECT_EQ(host.window(state.window), nullptr);
    g_program = nullptr;
}

TEST(HeadlessProgram, WaitingWithNoStepLeftFailsLoudly) {
    auto owned = std::make_unique<pm::HeadlessHost>();
    pm::HeadlessHost& host = *owned;
    pm::System system(std::move(owned));
    ProgramState state;
    g_program = &state;
    host.when_idle([&] { host.type("x"); });
    // After "x" is handled no step is left to advance the clock, so the wait throws even though a
    // timer is running. The exception skips the rest of program_main, including its clean-up calls
    // and loop_ended.
    EXPECT_THROW(program_main(), pm::HeadlessStall);
    EXPECT_EQ(state.typed, "x");
    EXPECT_FALSE(state.loop_ended);
    g_program = nullptr;
}

// The awkward sequences that every text user shares: typing gives one key per unit, each
// invalid unit a key of its own, so no key carries bytes of two characters.
TEST(HeadlessTyping, AwkwardBytesAreOneKeyPerUnit) {
    for (const awkward_utf8::Row& row : awkward_utf8::kRows) {
        pm::HeadlessHost host;
        host.type(row.bytes);
        std::vector<std::string> keys;
        while (const auto event = host.poll_event()) {
            const auto* key = std::get_if<pm::KeyEvent>(&*event);
            // Releases and other events are passed over, so each unit counts once, by its press.
            if (key && key->action == pm::KeyAction::Press)
                keys.push_back(key->text);
        }
        EXPECT_EQ(keys, awkward_utf8::unit_bytes(row)) << row.name;
    }
}

class Headless : public CoreTest {};

TEST_F(Headless, DesktopClipboardAsAnotherProgramSeesIt) {
    // The length is given because a plain C string would end at the NUL and leave only "a".
    const std::string with_nul("a\0b\nc", 5);
    // What pm's clipboard does when our text changes.
    host.set_clipboard_text(pm::OutgoingText::of(with_nul), pm::ClipboardWriteKind::Ordinary);
    host.set_clipboard_text(pm::OutgoingText::of("second"), pm::ClipboardWriteKind::Automatic);
    EXPECT_EQ(host.desktop_clipboard(), std::optional<std::string>("second"));
    EXPECT_EQ(host.clipboard_write_kinds(),
              (std::vector{pm::ClipboardWriteKind::Ordinary, pm::ClipboardWriteKind::Automatic}));
    EXPECT_EQ(host.desktop_clipboard_kind(), pm::ClipboardWriteKind::Automatic);
    host.set_desktop_clipboard(with_nul); // another program writes
    EXPECT_EQ(host.desktop_clipboard(), std::optional<std::string>(with_nul));
    EXPECT_EQ(host.desktop_clipboard_kind(), pm::ClipboardWriteKind::Ordinary);
    EXPECT_EQ(host.clipboard_writes(), 2) << "another program's write is not ours";
    // Only the other program's write queued an event; our own two writes queued none.
    EXPECT_EQ(host.pending_events(), 1u);
    pump(); // reaches the clipboard service (or nothing, in a build without one)
    EXPECT_EQ(host.pending_events(), 0u);
    host.set_desktop_clipboard("marked", pm::ClipboardWriteKind::Automatic);
    // Polled directly instead of pumped, so that the event itself can be looked at.
    const std::optional<pm::HostEvent> marked = host.poll_event();
    const auto* change = marked ? std::get_if<pm::ClipboardChangedEvent>(&*marked) : nullptr;
    ASSERT_NE(change, nullptr);
    EXPECT_TRUE(change->automatic_write);
    host.set_desktop_clipboard(std::nullopt);
    EXPECT_FALSE(host.desktop_clipboard().has_value());
}

// Pixels of a solid colour, standing in for the drawing code's surface.
class SolidSurface : public pm::SurfaceSlot {
public:
    SolidSurface(pm::Size size, std::uint32_t color) : color_(color) { resize(size); }
    pm::PixelsView pixels() const override {
        return {pixels_.data(), size_.width, size_.height, size_.width};
    }
    // Refills every pixel and marks the whole area as damaged, which also makes a new surface due
    // for its first present. The cast comes before the multiplication so that the product is
    // computed as size_t.
    void resize(pm::Size size) override {
        size_ = size;
        pixels_.assign(static_cast<std::size_t>(size.width) * size.height, color_);
        damage_ = pm::Region(pm::Rect::from_size(0, 0, size.width, size.height));
    }
    // Hands the damage over and leaves none behind, so a second pump without a change has nothing
    // to present.
    pm::Region take_damage() override { return std::exchange(damage_, {}); }

private:
    pm::Size size_;
    std::uint32_t color_;
    std::vector<std::uint32_t> pixels_;
    pm::Region damage_;
};

TEST_F(Headless, ScreenComposesPresentedWindowsInZOrderWithYUp) {
    HWND low = make("low", HWND_DESKTOP, WS_VISIBLE, {0, 0, 20, 10});
    HWND high = make("high", HWND_DESKTOP, WS_VISIBLE, {10, 0, 30, 10}); // made later: on top
    pm::set_surface_slot(low, std::make_unique<SolidSurface>(pm::Size{20, 10}, 0x111111));
    pm::set_surface_slot(high, std::make_unique<SolidSurface>(pm::Size{20, 10}, 0x222222));
    pump(); // the loop presents damage when it runs dry
    ASSERT_EQ(host.window(low)->presents, 1);
    const auto screen = host.compose_screen(0);
    // The screen is stored from the top row down, 1024 pixels to a row, while desktop y counts up
    // from the bottom. Desktop y 0 is therefore row 767, and y 5 is row 762.
    auto at = [&](int x, int desktop_y) { return screen[(767 - desktop_y) * 1024 + x]; };
    EXPECT_EQ(at(5, 0), 0x111111u) << "desktop y 0 is the bottom row of the screen";
    EXPECT_EQ(at(15, 5), 0x222222u) << "the upper window covers the lower one";
    EXPECT_EQ(at(25, 9), 0x222222u);
    EXPECT_EQ(at(5, 10), 0u) << "above both windows";
    // With only SWP_ZORDER set, the zero position and size are ignored. Column 15 lies in both
    // windows, so its colour shows which one is on top, here without another present.
    WinSetWindowPos(low, HWND_TOP, 0, 0, 0, 0, SWP_ZORDER);
    EXPECT_EQ(host.compose_screen(0)[(767 - 5) * 1024 + 15], 0x111111u);
    pump();
    EXPECT_EQ(host.window(low)->presents, 1) << "nothing new to present";
    WinSetWindowPos(low, NULLHANDLE, 0, 0, 40, 10, SWP_SIZE);
    pump();
    EXPECT_EQ(host.window(low)->presents, 2) << "the resized surface is presented again";
    EXPECT_EQ(host.window(low)->width, 40);
}

TEST_F(Headless, CloseRequestBecomesCloseAndQuit) {
    HWND w = make("w");
    pump();
    record_only({WM_SYSCOMMAND, WM_CLOSE});
    host.request_close(w);
    EXPECT_EQ(pump(), pm::PumpResult::Quit);
    // The host's request arrives as a system command, which WinDefWindowProc turns into WM_CLOSE
    // and then into the end of the loop. U2 packs the command's source into the low half of mp2
    // and the pointer flag into the high half.
    EXPECT_EQ(log(), (std::vector<Seen>{{"w", WM_SYSCOMMAND, SC_CLOSE, U2(CMDSRC_OTHER, FALSE)},
                                        {"w", WM_CLOSE}}));
}

} // namespace
