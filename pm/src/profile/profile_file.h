// One profile file: its contents in memory and the writes that replace it on disk.
#pragma once

#include "core/result.h"
#include "profile/profile_data.h"

#include <iosfwd>
#include <string>

namespace pm {

// A profile is read once, when it is opened, and written whole on every change. A missing
// file is an empty profile. A file that cannot be read or is damaged is an empty profile too,
// reported with one line on `diagnostics`; the program goes on. A damaged file is kept beside
// the profile (`<path>.damaged`) before anything replaces it, so that the other applications'
// settings in it can still be recovered by hand.
class ProfileFile {
public:
    // An empty path is a profile with no place on disk: it reads as empty (with one line on
    // `diagnostics`) and refuses every write.
    ProfileFile(std::string path, std::ostream& diagnostics);

    const std::string& path() const { return path_; }
    const ProfileData& data() const { return data_; }

    // Writes `next` in place of the file. On success it becomes the profile's contents; on
    // failure (PMERR_INI_WRITE_FAILED, and one line on the diagnostics) the file and the
    // contents stay as they were.
    Status replace(ProfileData next);

    // Takes `next` as the contents now and writes it with the next commit(), so that several
    // changes reach the disk as one replacement of the file.
    void stage(ProfileData next);
    // Writes what was staged since the last commit, if anything. On failure the contents go
    // back to what the file holds, as after a failed replace().
    Status commit();

private:
    std::string path_;
    std::ostream& diagnostics_;
    ProfileData data_;
    ProfileData on_disk_; // what the file holds, while staged contents wait for the commit
    bool staged_ = false;
};

} // namespace pm
