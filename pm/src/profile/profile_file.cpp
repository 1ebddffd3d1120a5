// One profile file: its contents in memory and the writes that replace it on disk.
#include "profile/profile_file.h"

#include "profile/profile_format.h"
#include "profile/profile_io.h"

#include <cstring>
#include <ostream>

namespace pm {

ProfileFile::ProfileFile(std::string path, std::ostream& diagnostics) : path_(std::move(path)) {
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
    ParsedProfile parsed = parse_profile(file.bytes);
    if (!parsed.ok()) {
        diagnostics << "pm: profile " << path_ << " is damaged (line " << parsed.line << ": "
                    << parsed.error << "); it reads as empty\n";
        return;
    }
    data_ = std::move(parsed.data);
}

Status ProfileFile::replace(ProfileData next) {
    if (path_.empty())
        return Error{PMERR_INI_WRITE_FAILED};
    if (Status s = replace_file_atomically(path_, format_profile(next)); !s)
        return s;
    data_ = std::move(next);
    return Status::success();
}

} // namespace pm
