// The end of a run: every close path runs the cleanup before the frame goes, frees the slot
// blocks and the "PRIVATE" atom, writes the settings, and main returns 0.
#include "program_session.h"
#include "temp_folder.h"

#include "memory/memory_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace corvane::test {
namespace {

// Looking the atom up does not add a use of it, so the checks do not keep it alive; 0 means that
// the table does not hold it.
ATOM private_atom() {
    return WinFindAtom(WinQuerySystemAtomTable(), "PRIVATE");
}

// What the client sees when it is destroyed, after the loop has ended.
struct AtDestroy {
    // Has to be checked first: an untouched record already holds the 0 that is expected of
    // private_atom.
    bool seen = false;
    ATOM private_atom = 0;
    std::size_t live_blocks = 0;
    std::string font_setting;
};

// Replaces the client's procedure to look at the state when WM_DESTROY arrives.
class DestroyWatch {
public:
    DestroyWatch(HWND client, AtDestroy& record)
        : own_(WinSubclassWindow(client, &DestroyWatch::proc)) {
        // A window procedure gets no object, so proc finds the watch through this static, and only
        // one watch can be in use at a time.
        active_ = this;
        record_ = &record;
    }
    DestroyWatch(const DestroyWatch&) = delete;
    DestroyWatch& operator=(const DestroyWatch&) = delete;
    // The client's procedure is not put back, and proc uses active_ for every message, so the
    // watch must outlive the client window.
    ~DestroyWatch() { active_ = nullptr; }

private:
    static MRESULT EXPENTRY proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
        // The state is recorded before the message goes on, so nothing the client's own procedure
        // does on WM_DESTROY can account for it.
        if (msg == WM_DESTROY) {
            AtDestroy& r = *active_->record_;
            r.seen = true;
            r.private_atom = private_atom();
            r.live_blocks = pm::Core::current()->service<pm::MemoryManager>().live_blocks();
            r.font_setting = profile_setting("FONT");
        }
        return active_->own_(hwnd, msg, mp1, mp2);
    }
    static inline DestroyWatch* active_ = nullptr;
    PFNWP own_;
    AtDestroy* record_ = nullptr;
};

struct CloseCase {
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and
    // underscores.
    const char* name;
    std::function<void(ProgramRun&)> close;
};

// GoogleTest prints a parameter with this operator; without it a failure would show the bytes of
// the struct.
std::ostream& operator<<(std::ostream& os, const CloseCase& c) {
    return os << c.name;
}

class Shutdown : public ::testing::TestWithParam<CloseCase> {
protected:
    pm::test::TempFolder folder_;
};

TEST_P(Shutdown, FreesSlotsAndTheAtomAndWritesTheSettings) {
    ProgramRun p(folder_.file("user-profile.ini"));
    const std::size_t blocks_at_start = p.system().service<pm::MemoryManager>().live_blocks();
    AtDestroy at_destroy;
    // Optional because hwndClient exists only once the program runs, and declared outside the step
    // so that the watch lasts until after the window is destroyed.
    std::optional<DestroyWatch> watch;
    p.then([&] {
        EXPECT_NE(ulClipPriv, 0u);
        EXPECT_EQ(private_atom(), ulClipPriv);
        watch.emplace(hwndClient, at_destroy);
        // Two slots left with text, as the slot switch leaves them.
        for (ULONG slot : {3u, 7u}) {
            // The test does not free these blocks itself: the cleanup has to find them through
            // ulClipPoint, free them and clear the pointers.
            ASSERT_EQ(DosAllocMem(&ulClipPoint[slot], 4096, PAG_COMMIT | PAG_READ | PAG_WRITE),
                      NO_ERROR);
            static_cast<char*>(ulClipPoint[slot])[0] = 'a';
        }
        EXPECT_EQ(p.system().service<pm::MemoryManager>().live_blocks(), blocks_at_start + 2);
        set_view_font("12.Courier");
    });
    // Takes the place of then_close, so that the parameter alone decides how the run ends.
    p.then([&] { GetParam().close(p); });
    EXPECT_EQ(p.run(), 0);
    EXPECT_EQ(p.host().idle_steps_left(), 0u);

    ASSERT_TRUE(at_destroy.seen);
    EXPECT_EQ(at_destroy.private_atom, 0u) << "the atom goes before the frame";
    EXPECT_EQ(at_destroy.live_blocks, blocks_at_start) << "the slots go before the frame";
    EXPECT_EQ(at_destroy.font_setting, "12.Courier") << "WM_SAVEAPPLICATION before the end";
    for (PVOID slot : ulClipPoint)
        EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(p.system().service<pm::MemoryManager>().live_blocks(), blocks_at_start);
    EXPECT_EQ(private_atom(), 0u);
    EXPECT_FALSE(WinIsWindow(NULLHANDLE, hwndFrame));
    EXPECT_TRUE(p.host().windows_top_first().empty());
    EXPECT_NE(profile_setting("WINDOWPOS"), "");
}

INSTANTIATE_TEST_SUITE_P(
    ClosePaths, Shutdown,
    ::testing::Values(CloseCase{"HostWindowCloseButton",
                                [](ProgramRun& p) { p.host().request_close(hwndFrame); }},
                      CloseCase{"SystemMenuClose",
                                [](ProgramRun&) {
                                    WinPostMsg(hwndFrame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE),
                                               MPFROM2SHORT(CMDSRC_MENU, FALSE));
                                }},
                      CloseCase{"CloseToTheClient",
                                [](ProgramRun&) { WinPostMsg(hwndClient, WM_CLOSE, 0, 0); }}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// Clipboard writes of ours and of another program leave no memory block behind.
TEST(ShutdownMemory, ClipboardTrafficLeavesNoBlocks) {
    pm::test::TempFolder folder;
    ProgramRun p(folder.file("user-profile.ini"));
    // Taken before main runs, so the last check covers everything the program allocates from
    // start-up on.
    const std::size_t blocks_at_start = p.system().service<pm::MemoryManager>().live_blocks();
    p.then([&] {
        // The second write replaces the first within the same step, so the block of "ours" has to
        // be freed although the view ends up with "theirs".
        write_clipboard_text("ours");
        p.host().set_desktop_clipboard("theirs");
    });
    p.then([] { EXPECT_EQ(view_text(), "theirs"); });
    p.then_close();
    EXPECT_EQ(p.run(), 0);
    EXPECT_EQ(p.system().service<pm::MemoryManager>().live_blocks(), blocks_at_start);
}

} // namespace
} // namespace corvane::test
