// One profile file: its contents in memory and the writes that replace it on disk.
#pragma once

#include "core/result.h"
#include "profile/profile_data.h"

#include <iosfwd>
#include <string>

namespace pm {

// A profile is read once, when it is opened, and written whole on every change. A missing
// file is an empty profile. A file that cannot be read or is damaged is an empty profile too,
// reported with one line on `diagnostics`; the program goes on, and the next write replaces
// the bad file.
class ProfileFile {
public:
    // An empty path is a profile with no place on disk: it reads as empty (with one line on
    // `diagnostics`) and refuses every write.
    ProfileFile(std::string path, std::ostream& diagnostics);

    const std::string& path() const { return path_; }
    const ProfileData& data() const { return data_; }

    // Writes `next` in place of the file. On success it becomes the profile's contents; on
    // failure (PMERR_INI_WRITE_FAILED) the file and the contents stay as they were.
    Status replace(ProfileData next);

private:
    std::string path_;
    ProfileData data_;
};

} // namespace pm
