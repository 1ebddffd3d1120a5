// Reading a profile file whole, and replacing it so that no moment leaves a broken file.
#pragma once

#include <string>
#include <string_view>

namespace pm {

struct FileRead {
    enum class Outcome { Read, Missing, Failed } outcome = Outcome::Failed;
    std::string bytes;
    int error = 0; // errno of a failure
};

FileRead read_whole_file(const std::string& path);

struct FileWrite {
    int error = 0; // errno of the step that failed, 0 when the file was replaced
    bool ok() const { return error == 0; }
};

// Writes `bytes` to a new file beside `path`, flushes it to the disk and renames it over
// `path`, creating missing folders first. At every moment `path` names either the old file or
// the whole new one; on failure the old file is untouched and the temporary file removed. The
// new file has no name until it is whole where the file system allows; a temporary name that
// a killed writer left behind is removed by the next write. The rename is the commit: the
// folder is flushed after it, and a folder that cannot be flushed does not undo a write that
// has happened.
FileWrite replace_file_atomically(const std::string& path, std::string_view bytes);

} // namespace pm
