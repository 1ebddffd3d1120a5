// The executable's command line, run as a terminal runs it but with no display in its
// environment: --help and --version answer and end without one, anything else is refused.
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace corvane::test {
namespace {

struct Outcome {
    bool exited = false;
    int code = -1;
    std::string out;
    std::string err;
};

// Runs the program with `args` and an environment of a home folder and a profile of its own and
// nothing else: no DISPLAY, no WAYLAND_DISPLAY. Its output goes to `out_path` when given (and is
// then not read back), else to a file of the test's own. nullopt when it still runs after 10 s.
std::optional<Outcome> run_program(const std::vector<std::string>& args,
                                   const std::string& given_out_path = {}) {
    pm::test::TempFolder folder;
    const std::string out_path = given_out_path.empty() ? folder.file("stdout") : given_out_path;
    const std::string err_path = folder.file("stderr");
    std::vector<std::string> env{
        "HOME=" + folder.path().string(), "USER_INI=" + folder.file("user-profile.ini"),
        std::string("PATH=") + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin")};
    for (const char* kept : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = std::getenv(kept))
            env.push_back(std::string(kept) + "=" + value);
    std::vector<std::string> argv_text{CORVANE_EXE};
    argv_text.insert(argv_text.end(), args.begin(), args.end());
    std::vector<char*> argv, envp;
    for (std::string& arg : argv_text)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    for (std::string& line : env)
        envp.push_back(line.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err_path.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Outcome run;
    run.exited = WIFEXITED(status);
    run.code = run.exited ? WEXITSTATUS(status) : -1;
    if (given_out_path.empty())
        run.out = pm::test::file_bytes(out_path);
    run.err = pm::test::file_bytes(err_path);
    return run;
}

constexpr const char* kUsage = "Usage: corvane [--help | --version]\n";
const std::string kVersion = std::string("corvane ") + CORVANE_VERSION + " (revision ";

TEST(CommandLine, AnswersHelpAndVersionWithoutADisplay) {
    struct Case {
        std::vector<std::string> args;
        std::string out_starts; // what standard output begins with
    };
    const Case cases[] = {
        {{"--help"}, kUsage},
        {{"-h"}, kUsage},
        {{"--version"}, kVersion},
        {{"-V"}, kVersion},
        {{"--version", "--help"}, kUsage},
        {{"-V", "-V"}, kVersion},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        const std::optional<Outcome> run = run_program(c.args);
        ASSERT_TRUE(run) << "still running 10 s later";
        EXPECT_TRUE(run->exited);
        EXPECT_EQ(run->code, 0) << run->err;
        EXPECT_TRUE(run->out.starts_with(c.out_starts)) << run->out;
        EXPECT_TRUE(run->out.ends_with("\n")) << run->out;
        EXPECT_EQ(run->err, "") << "nothing goes wrong without a display";
    }
    // The help names every option it offers.
    const std::optional<Outcome> help = run_program({"--help"});
    ASSERT_TRUE(help);
    for (const char* option : {"-h, --help", "-V, --version"})
        EXPECT_NE(help->out.find(option), std::string::npos) << option;
}

// The same environment without an argument: the program goes on to look for a display, finds
// none and says so. This is what the answers above would have run into had they opened one.
TEST(CommandLine, WithoutAnArgumentTheProgramLooksForTheDisplayThatIsNotThere) {
    const std::optional<Outcome> run = run_program({});
    ASSERT_TRUE(run) << "still running 10 s later";
    EXPECT_TRUE(run->exited);
    EXPECT_EQ(run->code, 1);
    EXPECT_EQ(run->out, "");
    EXPECT_NE(run->err.find("no desktop to show windows on"), std::string::npos) << run->err;
}

TEST(CommandLine, RefusesAnythingElseWithTheUsageOnStandardError) {
    struct Case {
        std::vector<std::string> args;
        std::string complaint;
    };
    const Case cases[] = {
        {{"--bogus"}, "corvane: unknown option '--bogus'\n"},
        {{"-x"}, "corvane: unknown option '-x'\n"},
        {{"--help=all"}, "corvane: unknown option '--help=all'\n"},
        {{"--"}, "corvane: unknown option '--'\n"},
        {{"notes.txt"}, "corvane: unexpected argument 'notes.txt'\n"},
        {{""}, "corvane: unexpected argument ''\n"},
        // A valid option does not excuse a bad one, before or after it.
        {{"--help", "--bogus"}, "corvane: unknown option '--bogus'\n"},
        {{"notes.txt", "--version"}, "corvane: unexpected argument 'notes.txt'\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.complaint);
        const std::optional<Outcome> run = run_program(c.args);
        ASSERT_TRUE(run) << "still running 10 s later";
        EXPECT_TRUE(run->exited);
        EXPECT_EQ(run->code, 2);
        EXPECT_EQ(run->out, "");
        EXPECT_TRUE(run->err.starts_with(c.complaint + kUsage)) << run->err;
    }
}

// Output that cannot be written is an error, not a silent success.
TEST(CommandLine, AnAnswerThatCannotBeWrittenEndsWithAnError) {
    if (::access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        const std::optional<Outcome> run = run_program({option}, "/dev/full");
        ASSERT_TRUE(run) << "still running 10 s later";
        EXPECT_TRUE(run->exited);
        EXPECT_EQ(run->code, 1);
        EXPECT_NE(run->err.find("corvane: cannot write to standard output"), std::string::npos)
            << run->err;
    }
}

// The manual page is made for this version and documents every option the usage offers.
TEST(CommandLine, TheManualPageDocumentsTheOptionsOfThisVersion) {
    const std::string page = pm::test::file_bytes(CORVANE_MAN_PAGE);
    ASSERT_FALSE(page.empty()) << CORVANE_MAN_PAGE;
    EXPECT_NE(page.find(std::string("\"Corvane ") + CORVANE_VERSION + "\""), std::string::npos);
    for (const char* option : {"\\-h", "\\-\\-help", "\\-V", "\\-\\-version"})
        EXPECT_NE(page.find(option), std::string::npos) << option;
    EXPECT_EQ(page.find('@'), std::string::npos) << "a placeholder was left unfilled";
}

} // namespace
} // namespace corvane::test
