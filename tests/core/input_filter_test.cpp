// The pre-dispatch point: filters see input messages before the window does, in the order
// they were added, and may rewrite or consume them.
#include "fixture.h"

#include <string>
#include <vector>

using namespace coretest;

namespace {

class InputFilters : public CoreTest {
protected:
    void SetUp() override {
        frame = make("frame", HWND_DESKTOP, WS_VISIBLE, {0, 0, 200, 200});
        edit = make("edit", frame, WS_VISIBLE, {0, 0, 50, 50});
        WinSetFocus(HWND_DESKTOP, edit);
        pump();
    }
    // Adds a filter that notes each message it sees as "<name>:<msg>" and then does `act`.
    void add(const std::string& name, std::function<pm::FilterOutcome(QMSG&)> act = {}) {
        system->add_input_filter([this, name, act](QMSG& m) {
            trail.push_back(name + ":" + std::to_string(m.msg));
            return act ? act(m) : pm::FilterOutcome::Pass;
        });
    }
    // What WinPeekMsg(PM_REMOVE) hands out until the queue is empty.
    std::vector<QMSG> taken() {
        std::vector<QMSG> out;
        QMSG q;
        while (WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_REMOVE))
            out.push_back(q);
        return out;
    }
    static bool is_char(const QMSG& m, char ch) {
        return m.msg == WM_CHAR && (SHORT1FROMMP(m.mp1) & KC_KEYUP) == 0 &&
               SHORT1FROMMP(m.mp2) == ch;
    }
    HWND frame{}, edit{};
    std::vector<std::string> trail;
};

const std::string kChar = std::to_string(WM_CHAR);

TEST_F(InputFilters, RunInTheOrderTheyWereAddedOnEveryInputMessage) {
    add("first");
    add("second");
    host.press_key(0, pm::Modifiers::None, "a");
    host.move_mouse({20, 20});
    const std::vector<QMSG> out = taken();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(is_char(out[0], 'a'));
    EXPECT_EQ(out[1].msg, WM_MOUSEMOVE);
    const std::string move = std::to_string(WM_MOUSEMOVE);
    EXPECT_EQ(trail, (std::vector<std::string>{"first:" + kChar, "second:" + kChar, "first:" + move,
                                               "second:" + move}));
}

TEST_F(InputFilters, ARewrittenMessageIsWhatTheLaterFiltersAndTheCallerGet) {
    // As an accelerator table would: the key becomes a command to the frame.
    add("accelerators", [this](QMSG& m) {
        if (is_char(m, 'n')) {
            m.hwnd = frame;
            m.msg = WM_COMMAND;
            m.mp1 = MPFROMSHORT(101);
            m.mp2 = MPFROM2SHORT(CMDSRC_ACCELERATOR, FALSE);
        }
        return pm::FilterOutcome::Pass;
    });
    add("after");
    host.press_key(0, pm::Modifiers::None, "n");
    const std::vector<QMSG> out = taken();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].hwnd, frame);
    EXPECT_EQ(out[0].msg, WM_COMMAND);
    EXPECT_EQ(SHORT1FROMMP(out[0].mp1), 101);
    EXPECT_EQ(trail.back(), "after:" + std::to_string(WM_COMMAND));
}

TEST_F(InputFilters, AConsumedMessageReachesNoLaterFilterAndIsNeverReturned) {
    add("help", [](QMSG& m) {
        return is_char(m, 'h') ? pm::FilterOutcome::Consumed : pm::FilterOutcome::Pass;
    });
    add("after");
    host.press_key(0, pm::Modifiers::None, "h");
    host.press_key(0, pm::Modifiers::None, "i");
    const std::vector<QMSG> out = taken();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(is_char(out[0], 'i'));
    EXPECT_EQ(trail,
              (std::vector<std::string>{"help:" + kChar, "help:" + kChar, "after:" + kChar}));
}

TEST_F(InputFilters, ALookThatLeavesTheMessageSeesItUnfiltered) {
    add("consume all", [](QMSG&) { return pm::FilterOutcome::Consumed; });
    host.press_key(0, pm::Modifiers::None, "a");
    QMSG q;
    ASSERT_TRUE(WinPeekMsg(hab, &q, NULLHANDLE, 0, 0, PM_NOREMOVE));
    EXPECT_TRUE(is_char(q, 'a'));
    EXPECT_TRUE(trail.empty());
    EXPECT_TRUE(taken().empty());
    EXPECT_EQ(trail.size(), 1u);
}

// WinGetMsg goes through the same point: a consumed message does not end a wait.
TEST_F(InputFilters, WinGetMsgSkipsConsumedMessages) {
    add("help", [](QMSG& m) {
        return is_char(m, 'h') ? pm::FilterOutcome::Consumed : pm::FilterOutcome::Pass;
    });
    host.press_key(0, pm::Modifiers::None, "h");
    host.press_key(0, pm::Modifiers::None, "i");
    QMSG q;
    ASSERT_TRUE(WinGetMsg(hab, &q, NULLHANDLE, 0, 0));
    EXPECT_TRUE(is_char(q, 'i'));
}

} // namespace
