// The settings on disk: one save is one replacement of the profile file, a run killed at any
// moment leaves the file wholly old or wholly new with no temporary file kept, and a save
// that cannot reach the disk says so once.
//
// CORVANE_KILL_ROUNDS=<n> runs the kill -9 loop for n rounds instead of the quick few.
#include "program_session.h"
#include "temp_folder.h"

#include "profile/profile_file.h"
#include "profile/window_placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace corvane::test {
namespace {

// Counts the renames onto one file name in a folder: each is one replacement of the file.
class ReplacementCounter {
public:
    ReplacementCounter(const std::filesystem::path& folder, std::string name)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(std::move(name)) {
        // The temporary names' IN_MOVED_FROM between them keep two IN_MOVED_TO apart, which
        // inotify would otherwise fold into one.
        inotify_add_watch(fd_, folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~ReplacementCounter() { ::close(fd_); }
    ReplacementCounter(const ReplacementCounter&) = delete;
    ReplacementCounter& operator=(const ReplacementCounter&) = delete;

    int replacements() {
        alignas(inotify_event) char buffer[8192];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if ((e->mask & IN_MOVED_TO) && e->len > 0 && name_ == e->name)
                    ++count_;
                p += sizeof(inotify_event) + e->len;
            }
        }
        return count_;
    }

private:
    int fd_;
    std::string name_;
    int count_ = 0;
};

// Moves the frame and changes the font; the settings then differ from the stored ones in both
// keys. The frame's x is 7 times the font's size, so a file holding one key from one save and
// the other from another shows it.
void change_both_settings(int size) {
    WinSetWindowPos(hwndFrame, NULLHANDLE, 7 * size, 20, 400, 300, SWP_MOVE | SWP_SIZE);
    set_view_font(std::to_string(size) + ".Helv");
}

// The two settings as a fresh read of the file finds them.
struct OnDisk {
    bool whole = false; // read without complaint
    std::optional<pm::WindowPlacement> placement;
    std::string font;
};

OnDisk read_settings(const std::string& path) {
    std::ostringstream complaints;
    pm::ProfileFile file(path, complaints);
    OnDisk out;
    out.whole = complaints.str().empty();
    if (const std::string* pos = file.data().find("TOVRAK", "WINDOWPOS"))
        out.placement = pm::decode_placement(pos->c_str());
    if (const std::string* font = file.data().find("TOVRAK", "FONT"))
        out.font = font->c_str();
    return out;
}

TEST(ProfileSave, OneSaveIsOneReplacementOfTheFile) {
    pm::test::TempFolder folder;
    ReplacementCounter counter(folder.path(), "user-profile.ini");
    ProgramRun p(folder.file("user-profile.ini"));
    p.then([] { change_both_settings(11); });
    p.then_close();
    EXPECT_EQ(p.run(), 0);
    EXPECT_EQ(counter.replacements(), 1) << "WINDOWPOS and FONT reach the disk together";
    const OnDisk saved = read_settings(folder.file("user-profile.ini"));
    ASSERT_TRUE(saved.placement);
    EXPECT_EQ(saved.placement->x, 77);
    EXPECT_EQ(saved.font, "11.Helv");
}

// One run of the program in a child process, which tells `ready` the moment it starts to close
// and ends with main's exit code.
pid_t start_saving_child(const std::string& path, int size, int ready) {
    const pid_t child = fork();
    if (child != 0)
        return child;
    int code = 100;
    {
        ProgramRun p(path);
        p.then([&] {
            change_both_settings(size);
            static_cast<void>(::write(ready, "r", 1));
            p.host().request_close(hwndFrame);
        });
        code = p.run();
    }
    _exit(code);
}

struct Round {
    int exit_status = 0;
    std::chrono::microseconds closing{0}; // from the close request to the end
};

// One round; `kill_after` nullopt lets the child end by itself.
Round run_round(const std::string& path, int size,
                std::optional<std::chrono::microseconds> kill_after) {
    int pipe_ends[2];
    EXPECT_EQ(pipe(pipe_ends), 0);
    const pid_t child = start_saving_child(path, size, pipe_ends[1]);
    ::close(pipe_ends[1]);
    char byte = 0;
    const bool started = ::read(pipe_ends[0], &byte, 1) == 1;
    ::close(pipe_ends[0]);
    const auto closing_from = std::chrono::steady_clock::now();
    if (started && kill_after) {
        std::this_thread::sleep_for(*kill_after);
        ::kill(child, SIGKILL);
    }
    Round r;
    waitpid(child, &r.exit_status, 0);
    r.closing = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - closing_from);
    return r;
}

int kill_rounds() {
    const char* rounds = std::getenv("CORVANE_KILL_ROUNDS");
    return rounds ? std::max(1, std::atoi(rounds)) : 8;
}

TEST(ProfileSave, AKilledRunLeavesTheFileWhollyOldOrWhollyNew) {
    pm::test::TempFolder folder;
    const std::string path = folder.file("user-profile.ini");
    // An unkilled round writes the first whole file and measures how long closing takes.
    const Round calibration = run_round(path, 6, std::nullopt);
    ASSERT_TRUE(WIFEXITED(calibration.exit_status) && WEXITSTATUS(calibration.exit_status) == 0);
    std::mt19937 random(20261224);
    std::uniform_int_distribution<long> delay(0, calibration.closing.count() * 5 / 4);
    std::uniform_int_distribution<int> size(6, 40);
    int rounds_new = 0;
    const int rounds = kill_rounds();
    for (int round = 0; round < rounds; ++round) {
        const int next = size(random);
        run_round(path, next, std::chrono::microseconds(delay(random)));
        const OnDisk now = read_settings(path);
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(now.whole);
        ASSERT_TRUE(now.placement);
        ASSERT_EQ(now.font, std::to_string(now.placement->x / 7) + ".Helv")
            << "the position of one save with the font of another";
        rounds_new += now.font == std::to_string(next) + ".Helv";
    }
    std::printf("kill -9 rounds: %d, the new file found in %d\n", rounds, rounds_new);

    const Round last = run_round(path, 9, std::nullopt);
    EXPECT_TRUE(WIFEXITED(last.exit_status) && WEXITSTATUS(last.exit_status) == 0);
    EXPECT_EQ(read_settings(path).font, "9.Helv");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"user-profile.ini"})
        << "temporary files of killed runs are gone after the next save";
}

TEST(ProfileSave, ASaveThatCannotReachTheDiskSaysSoOnce) {
    pm::test::TempFolder folder;
    // A folder where the file should be: it cannot be read, and nothing can replace it.
    std::filesystem::create_directory(folder.file("user-profile.ini"));
    ProgramRun p(folder.file("user-profile.ini"));
    p.then([] { change_both_settings(12); });
    p.then_close();
    ::testing::internal::CaptureStderr();
    const int code = p.run();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 0);
    std::size_t saves_refused = 0;
    for (std::size_t at = 0; (at = err.find("could not be saved", at)) != std::string::npos; ++at)
        ++saves_refused;
    EXPECT_EQ(saves_refused, 1u) << err;
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("user-profile.ini")));
}

} // namespace
} // namespace corvane::test
