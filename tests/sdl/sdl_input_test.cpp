// Keyboard and mouse input on a real X server, typed and clicked by xdotool, as host events.
#include "sdl_host_fixture.h"

#include "pm/pmwin.h"

namespace corvane::test {
namespace {

using pm::Modifiers;

// A key press as pm receives it; modifier keys on their own are left out.
struct Typed {
    int vk;
    std::string text;
    Modifiers modifiers;
    bool keyless; // a TextEvent: characters that came without a key of their own
    friend bool operator==(const Typed&, const Typed&) = default;
};

std::ostream& operator<<(std::ostream& out, const Typed& t) {
    return out << "{vk " << t.vk << ", text \"" << t.text << "\", mods " << unsigned(t.modifiers)
               << (t.keyless ? ", keyless}" : "}");
}

bool is_modifier_key(int vk) {
    return vk == VK_SHIFT || vk == VK_CTRL || vk == VK_ALT || vk == VK_ALTGRAF;
}

class SdlInputTest : public SdlHostTest {
protected:
    void SetUp() override {
        SdlHostTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        start_host();
        window_ = show_window(1, {100, 300, 500, 600}, "corvane-input", 0xFFFFFF);
        ASSERT_TRUE(probe_->xdotool({"windowfocus", "--sync", std::to_string(window_)}));
    }

    // Presses (and key-less text) until `count` have arrived.
    std::vector<Typed> typed(std::size_t count) {
        std::vector<Typed> result;
        while (result.size() < count) {
            const std::optional<pm::HostEvent> event = wait_for([](const pm::HostEvent& e) {
                if (const auto* key = std::get_if<pm::KeyEvent>(&e)) {
                    return key->action == pm::KeyAction::Press && !is_modifier_key(key->vk);
                }
                return std::holds_alternative<pm::TextEvent>(e);
            });
            if (!event) {
                break;
            }
            if (const auto* key = std::get_if<pm::KeyEvent>(&*event)) {
                result.push_back({key->vk, key->text, key->modifiers, false});
            } else {
                result.push_back({0, std::get<pm::TextEvent>(*event).utf8, Modifiers::None, true});
            }
        }
        return result;
    }

    xcb_window_t window_ = 0;
};

TEST_F(SdlInputTest, KeysTypedWithXdotoolArriveAsPmKeys) {
    ASSERT_TRUE(
        probe_->xdotool({"key", "--delay", "20", "a", "shift+b", "ctrl+1", "ctrl+c", "F5",
                         "shift+F10", "Left", "Down", "Return", "BackSpace", "Escape", "alt+x"}));
    const std::vector<Typed> expected = {
        {0, "a", Modifiers::None, false},
        {0, "B", Modifiers::Shift, false},
        // SDL sends a KEYDOWN and a TEXTINPUT "1": one press with the character.
        {0, "1", Modifiers::Ctrl, false},
        // SDL sends no text for Ctrl+C: the character is derived.
        {0, "c", Modifiers::Ctrl, false},
        {VK_F5, "", Modifiers::None, false},
        {VK_F10, "", Modifiers::Shift, false},
        {VK_LEFT, "", Modifiers::None, false},
        {VK_DOWN, "", Modifiers::None, false},
        {VK_NEWLINE, "\r", Modifiers::None, false},
        {VK_BACKSPACE, "\b", Modifiers::None, false},
        {VK_ESC, "\x1b", Modifiers::None, false},
        {0, "x", Modifiers::Alt, false},
    };
    EXPECT_EQ(typed(expected.size()), expected);
}

TEST_F(SdlInputTest, ScanCodesAndReleasesComeWithTheKeys) {
    ASSERT_TRUE(probe_->xdotool({"key", "q"}));
    std::vector<pm::HostEvent> seen;
    const std::optional<pm::HostEvent> release = wait_for(
        [](const pm::HostEvent& e) {
            const auto* key = std::get_if<pm::KeyEvent>(&e);
            return key && key->action == pm::KeyAction::Release;
        },
        kEventPatience, &seen);
    ASSERT_TRUE(release);
    EXPECT_EQ(std::get<pm::KeyEvent>(*release).scan, 0x10);
    // The window manager's focus on the test window comes as activation, not as input.
    std::erase_if(seen, [](const pm::HostEvent& e) {
        return std::holds_alternative<pm::ActivationEvent>(e);
    });
    ASSERT_EQ(seen.size(), 1u) << "one press, its text merged into it";
    const auto& press = std::get<pm::KeyEvent>(seen[0]);
    EXPECT_EQ(press.action, pm::KeyAction::Press);
    EXPECT_EQ(press.scan, 0x10);
    EXPECT_EQ(press.text, "q");
}

TEST_F(SdlInputTest, CharactersWithoutAKeyOfTheirOwnArriveAsText) {
    // xdotool types a character the keyboard map lacks by remapping a spare key for it, and
    // maps it back after the delay: the host must have looked the key up by then, so it reads
    // its events meanwhile, as a program does.
    std::optional<ChildProcess> xdotool =
        probe_->start_xdotool({"type", "--delay", "300", "\xc3\xa9"});
    ASSERT_TRUE(xdotool);
    const std::vector<Typed> got = typed(1);
    EXPECT_EQ(xdotool->wait(kEventPatience), 0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].text, "\xc3\xa9");
    EXPECT_EQ(got[0].vk, 0);
}

TEST_F(SdlInputTest, ClicksAndTheWheelArriveAtTheirDesktopPoint) {
    // Window pixel (30, 40) from the top left of (100, 300)-(500, 600) is PM (130, 559).
    ASSERT_TRUE(probe_->xdotool({"mousemove", "--window", std::to_string(window_), "30", "40"}));
    const std::optional<pm::MouseMoveEvent> move = wait_for<pm::MouseMoveEvent>();
    ASSERT_TRUE(move);
    ASSERT_TRUE(probe_->xdotool({"click", "3", "click", "4", "click", "5"}));
    std::vector<pm::HostEvent> seen;
    int wheels = 0;
    ASSERT_TRUE(wait_for(
        [&](const pm::HostEvent& e) {
            return std::holds_alternative<pm::MouseWheelEvent>(e) && ++wheels == 2;
        },
        kEventPatience, &seen));
    std::erase_if(
        seen, [](const pm::HostEvent& e) { return std::holds_alternative<pm::MouseMoveEvent>(e); });
    ASSERT_EQ(seen.size(), 3u);
    const auto& down = std::get<pm::MouseButtonEvent>(seen[0]);
    const auto& up = std::get<pm::MouseButtonEvent>(seen[1]);
    EXPECT_EQ(down.pos, (pm::Point{130, 559}));
    EXPECT_EQ(down.button, pm::MouseButton::Right);
    EXPECT_EQ(down.action, pm::ButtonAction::Press);
    EXPECT_EQ(up.action, pm::ButtonAction::Release);
    const auto& wheel_up = std::get<pm::MouseWheelEvent>(seen[2]);
    EXPECT_EQ(wheel_up.delta, 1) << "away from the user";
    EXPECT_EQ(wheel_up.pos, (pm::Point{130, 559}));
}

} // namespace
} // namespace corvane::test
