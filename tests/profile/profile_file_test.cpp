// A profile on disk: read once, a damaged or unreadable file read as empty with one line on the
// diagnostics, and writes that replace the file whole or leave the old one untouched.
#include "profile/profile_file.h"
#include "profile/profile_format.h"

#include "temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace pm {
namespace {

using test::file_bytes;
using test::write_file;

// Counts newlines, so text without a final newline is not counted as a line.
std::size_t lines_in(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

ProfileData sample() {
    ProfileData data;
    // A string value holds its terminator as a stored byte. It is added by hand because
    // std::string drops the one in the literal.
    data.put("TOVRAK", "FONT", std::string("8.Helv") + '\0');
    // The count 3 is needed because the value starts with a zero byte; without it the string would
    // be empty.
    data.put("TOVRAK", "BYTES", std::string("\0\x01\xFF", 3));
    return data;
}

// Takes its argument by value, so the caller's data stays as it was and can be compared later.
ProfileData changed(ProfileData data) {
    data.put("TOVRAK", "FONT", std::string("12.Courier") + '\0');
    // Far larger than anything in sample(), so that a file size limit just above the old file's
    // size stops the write partway.
    data.put("TOVRAK", "BIG", std::string(20000, 'x'));
    return data;
}

class ProfileFileTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    // Must be declared after `folder`, because members are initialized in the order of declaration
    // and this one uses it.
    std::string path = folder.file("user-profile.ini");
    std::ostringstream diagnostics;

    // A good profile holding sample(), written as the system writes it.
    void write_sample() {
        ProfileFile f(path, diagnostics);
        ASSERT_TRUE(f.replace(sample()).ok());
        // The stream is shared by the whole test and keeps growing, so it is emptied to let later
        // line counts start from zero.
        diagnostics.str({});
    }

    // The order of directory entries is unspecified, so the result can be compared directly only
    // with a list of one name.
    std::vector<std::string> files_in_folder() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }
};

TEST_F(ProfileFileTest, AMissingFileIsAnEmptyProfileWithoutComplaint) {
    ProfileFile f(path, diagnostics);
    EXPECT_TRUE(f.data().empty());
    // A missing file is the normal first start and stays silent, whereas a file that exists but is
    // empty counts as damaged.
    EXPECT_EQ(diagnostics.str(), "");
}

TEST_F(ProfileFileTest, WritesReachTheDiskAndAreReadBack) {
    write_sample();
    EXPECT_EQ(file_bytes(path), format_profile(sample()));
    ProfileFile again(path, diagnostics);
    EXPECT_EQ(again.data(), sample());
    EXPECT_EQ(diagnostics.str(), "");
    // The profile must be the only entry, so this catches a leftover file whatever its name.
    EXPECT_EQ(files_in_folder(), std::vector<std::string>{"user-profile.ini"})
        << "no temporary file left";
}

TEST_F(ProfileFileTest, MissingFoldersAreCreatedAndTheFileModeIsKept) {
    const std::string nested = folder.file("a/b/corvane/user-profile.ini");
    ProfileFile f(nested, diagnostics);
    ASSERT_TRUE(f.replace(sample()).ok());
    EXPECT_EQ(ProfileFile(nested, diagnostics).data(), sample());

    write_sample();
    // A write puts a new file in the old one's place, so the mode would be lost unless it were
    // carried over.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ProfileFile g(path, diagnostics);
    ASSERT_TRUE(g.replace(changed(sample())).ok());
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // st_mode also holds the file type, so it is masked down to the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(ProfileFileTest, ADamagedOrUnreadableFileReadsAsEmptyWithOneLine) {
    struct Case {
        const char* name;
        void (*make)(const std::string& path);
    };
    const Case cases[] = {
        {"garbage", [](const std::string& p) { write_file(p, "\x01\x02garbage\n\xFF"); }},
        {"empty", [](const std::string& p) { write_file(p, ""); }},
        {"cut short",
         [](const std::string& p) {
             const std::string whole = format_profile(sample());
             // The text before the cut is still well formed, yet the profile must come out empty
             // and not with the entries that could be read.
             write_file(p, whole.substr(0, whole.size() - 6));
         }},
        {"a folder in its place",
         [](const std::string& p) { std::filesystem::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Handles a file, a folder or nothing at all, so each row starts with the path free.
        std::filesystem::remove_all(path);
        c.make(path);
        // Without this the second row would count two lines, its own and the first row's.
        diagnostics.str({});
        ProfileFile f(path, diagnostics);
        EXPECT_TRUE(f.data().empty());
        EXPECT_EQ(lines_in(diagnostics.str()), 1u) << diagnostics.str();
        EXPECT_NE(diagnostics.str().find(path), std::string::npos) << "the line names the file";
    }
}

TEST_F(ProfileFileTest, ADamagedFileIsKeptBesideBeforeTheNextWriteReplacesIt) {
    // The value lacks its closing quote. These are the exact bytes that must turn up again in the
    // ".damaged" file.
    const std::string damaged = "pm-profile 1\n[\"OTHER\"]\n\"key\" = \"a setting of another";
    write_file(path, damaged);
    ProfileFile f(path, diagnostics);
    EXPECT_EQ(lines_in(diagnostics.str()), 1u) << diagnostics.str();
    EXPECT_NE(diagnostics.str().find(path + ".damaged"), std::string::npos)
        << "the one line says where the damaged file is kept: " << diagnostics.str();
    ASSERT_TRUE(f.replace(sample()).ok());
    EXPECT_EQ(ProfileFile(path, diagnostics).data(), sample());
    EXPECT_EQ(file_bytes(path + ".damaged"), damaged);

    // A second damaged file does not take the place of the first one kept.
    write_file(path, "damaged again");
    diagnostics.str({});
    // No write follows this time, so the copy checked below must already exist when the
    // constructor returns. As ".damaged" is taken, it gets the next free name, ".damaged.2".
    ProfileFile again(path, diagnostics);
    EXPECT_NE(diagnostics.str().find(path + ".damaged.2"), std::string::npos) << diagnostics.str();
    EXPECT_EQ(file_bytes(path + ".damaged"), damaged);
    EXPECT_EQ(file_bytes(path + ".damaged.2"), "damaged again");
}

TEST_F(ProfileFileTest, TheNextWriteRemovesTemporaryFilesOfWritersThatAreGone) {
    // Gives a process number that was real a moment ago and no longer belongs to a running
    // process.
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    // Until it is waited for, an ended child still holds its number and would look alive.
    waitpid(gone, nullptr, 0);
    const std::string of_gone = path + ".tmp-" + std::to_string(gone);
    // Process 1 always exists: its file may be in the middle of its rename.
    const std::string of_live = path + ".tmp-1";
    // The number after ".tmp-" is the writer's process, and it decides whether the file may be
    // removed; the contents of both files are beside the point.
    write_file(of_gone, "cut sh");
    write_file(of_live, "being written");
    ProfileFile f(path, diagnostics);
    ASSERT_TRUE(f.replace(sample()).ok());
    EXPECT_FALSE(std::filesystem::exists(of_gone));
    EXPECT_TRUE(std::filesystem::exists(of_live));
}

// Sets a limit on the size of files this process writes, as a full disk would, and puts it
// back when it goes. SIGXFSZ is ignored meanwhile so that the write returns short instead.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // Has to come before the lower limit: by default SIGXFSZ ends the process, and the test
        // run with it.
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = old_;
        // Only the soft limit is lowered. The hard limit stays, because a process without
        // privileges could not raise it again in the destructor.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        // The limit is lifted before the old handler returns, so no write can meet the limit with
        // the signal active again.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    // A copy would restore the limit and the handler a second time, perhaps while another limit is
    // in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*old_handler_)(int) = SIG_DFL;
};

TEST_F(ProfileFileTest, AShortWriteLeavesTheOldFileWholeAndTheProfileUnchanged) {
    write_sample();
    const std::string before = file_bytes(path);
    ProfileFile f(path, diagnostics);
    // Declared outside the block so that the checks run after the limit is lifted, when the test's
    // own output can be written again.
    Status s;
    {
        // The 100 spare bytes let the write begin, but the 20000 bytes of "BIG" cannot fit, so it
        // fails in the middle and not at the start.
        FileSizeLimit full_disk(before.size() + 100);
        s = f.replace(changed(sample()));
    }
    EXPECT_EQ(s.error(), PMERR_INI_WRITE_FAILED);
    EXPECT_EQ(lines_in(diagnostics.str()), 1u) << diagnostics.str();
    EXPECT_NE(diagnostics.str().find(path), std::string::npos) << diagnostics.str();
    EXPECT_EQ(file_bytes(path), before);
    EXPECT_EQ(f.data(), sample()) << "the failed change is not kept in memory either";
    EXPECT_EQ(files_in_folder(), std::vector<std::string>{"user-profile.ini"})
        << "temporary file removed";
}

// Runs `body` in a child process that may not write into `folder`: as root, which may write
// anywhere, the child takes the identity of "nobody" first.
int in_process_without_write_access(const std::filesystem::path& folder,
                                    int (*body)(const std::string&), const std::string& path) {
    // Takes write permission from everyone, the owner included, but leaves reading and searching,
    // so the child can still open the old profile.
    chmod(folder.c_str(), 0555);
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first, since after setuid the process may no longer change it. A user
        // other than root skips both calls.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(100);
        // Leaves by _exit so that the child does not run the test program's exit handlers or flush
        // its copied buffers. `body` must return neither 100, which means the identity could not
        // be changed, nor 200, which the parent uses for a child that did not exit normally.
        _exit(body(path));
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Given back so that the folder can be changed and cleaned up after the test.
    chmod(folder.c_str(), 0755);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST_F(ProfileFileTest, AReadOnlyFolderRefusesTheWriteAndKeepsTheOldFile) {
    write_sample();
    // Lets "nobody" read the file whatever the umask was. Otherwise the child would see an
    // unreadable profile and not a refused write.
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    const std::string before = file_bytes(path);
    // The child reports: 0 the write was refused and the profile kept its data, 1 otherwise.
    const int outcome = in_process_without_write_access(
        folder.path(),
        [](const std::string& p) {
            // A failed expectation in the child would not reach the parent's results, so the
            // outcome travels as the exit code. The lambda captures nothing, as a plain function
            // pointer requires, and gets the path as its argument.
            std::ostringstream said;
            ProfileFile f(p, said);
            // Taken before the write, to show that the profile was really read and that the data
            // found afterwards is the same.
            const bool kept = f.data() == sample();
            const Status s = f.replace(changed(sample()));
            return s.error() == PMERR_INI_WRITE_FAILED && kept && f.data() == sample() &&
                           lines_in(said.str()) == 1
                       ? 0
                       : 1;
        },
        path);
    ASSERT_NE(outcome, 100) << "could not drop privileges";
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(file_bytes(path), before);
    EXPECT_EQ(files_in_folder(), std::vector<std::string>{"user-profile.ini"});
}

TEST_F(ProfileFileTest, APathThroughAFileAndNoPathAtAllRefuseWrites) {
    write_file(folder.file("plain"), "x");
    ProfileFile through_file(folder.file("plain/user-profile.ini"), diagnostics);
    // The complaint comes on construction, before any write. A path blocked by a file is not
    // treated like one that is merely missing, which stays silent.
    EXPECT_EQ(lines_in(diagnostics.str()), 1u) << diagnostics.str();
    EXPECT_EQ(through_file.replace(sample()).error(), PMERR_INI_WRITE_FAILED);
    EXPECT_TRUE(through_file.data().empty());
    EXPECT_EQ(file_bytes(folder.file("plain")), "x");

    // A stream of its own, so the lines from `through_file` are not counted with these.
    std::ostringstream no_place;
    ProfileFile nowhere("", no_place);
    EXPECT_EQ(lines_in(no_place.str()), 1u) << no_place.str();
    EXPECT_EQ(nowhere.replace(sample()).error(), PMERR_INI_WRITE_FAILED);
}

} // namespace
} // namespace pm
