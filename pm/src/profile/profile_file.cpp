// One profile file: its contents in memory and the writes that replace it on disk.
#include "profile/profile_file.h"

#include "profile/profile_format.h"
#include "profile/profile_io.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <unistd.h>
#include <utility>

namespace pm {

namespace {

// A second name for the damaged file, "<path>.damaged" or, when an earlier one holds that,
// "<path>.damaged.2" and so on. Empty, with errno set, when no name could be given.
std::string keep_damaged(const std::string& path) {
    constexpr int kMostKept = 100;
    for (int n = 1; n <= kMostKept; ++n) {
        std::string kept = path + ".damaged";
        if (n > 1)
            kept += "." + std::to_string(n);
        // link adds a second name to the same file and copies nothing. It fails with EEXIST when
        // the name is taken, so an earlier damaged file is not overwritten and the next number is
        // tried; any other error ends the search.
        if (::link(path.c_str(), kept.c_str()) == 0)
            return kept;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

} // namespace

ProfileFile::ProfileFile(std::string path, std::ostream& diagnostics)
    : path_(std::move(path)), diagnostics_(diagnostics) {
    if (path_.empty()) {
        diagnostics << "pm: no folder for the user profile (neither USER_INI nor a home folder);"
                       " settings will not be kept\n";
        return;
    }
    const FileRead file = read_whole_file(path_);
    switch (file.outcome) {
    case FileRead::Outcome::Missing: return;
    case FileRead::Outcome::Failed:
        diagnostics << "pm: profile " << path_ << " cannot be read (" << std::strerror(file.error)
                    << "); it reads as empty\n";
        return;
    case FileRead::Outcome::Read: break;
    }
    // data_ is filled at the very end, so each early return leaves the profile empty.
    ParsedProfile parsed = parse_profile(file.bytes);
    if (!parsed.ok()) {
        diagnostics << "pm: profile " << path_ << " is damaged (line " << parsed.line << ": "
                    << parsed.error << "); it reads as empty";
        const std::string kept = keep_damaged(path_);
        if (kept.empty())
            diagnostics << ", and it could not be kept (" << std::strerror(errno)
                        << "): the next save replaces it\n";
        else
            diagnostics << "; it is kept as " << kept << "\n";
        return;
    }
    data_ = std::move(parsed.data);
}

Status ProfileFile::replace(ProfileData next) {
    // Changes staged earlier are written or undone together with `next`, because a failed commit
    // goes back to what the file holds.
    stage(std::move(next));
    return commit();
}

void ProfileFile::stage(ProfileData next) {
    // The first stage after a commit saves the file's contents. A later one must not, or it would
    // save staged contents that have not reached the disk.
    if (!staged_)
        on_disk_ = std::move(data_);
    data_ = std::move(next);
    staged_ = true;
}

Status ProfileFile::commit() {
    if (!staged_)
        return Status::success();
    // The flag is cleared before the write, so after a failure nothing is staged and another
    // commit() succeeds without trying again.
    staged_ = false;
    ProfileData earlier = std::exchange(on_disk_, {});
    // With no place on disk the staged contents are undone; the constructor has already reported
    // the cause.
    if (path_.empty()) {
        data_ = std::move(earlier);
        return Error{PMERR_INI_WRITE_FAILED};
    }
    // The write takes data_, which already holds the new contents, so a failure has to put the
    // earlier ones back.
    if (const FileWrite w = replace_file_atomically(path_, format_profile(data_)); !w.ok()) {
        diagnostics_ << "pm: settings could not be saved to " << path_ << " ("
                     << std::strerror(w.error) << "); the file keeps the earlier ones\n";
        data_ = std::move(earlier);
        return Error{PMERR_INI_WRITE_FAILED};
    }
    return Status::success();
}

} // namespace pm
