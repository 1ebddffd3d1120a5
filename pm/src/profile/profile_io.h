// Reading a profile file whole, and replacing it so that no moment leaves a broken file.
#pragma once

#include "core/result.h"

#include <string>
#include <string_view>

namespace pm {

struct FileRead {
    enum class Outcome { Read, Missing, Failed } outcome = Outcome::Failed;
    std::string bytes;
    int error = 0; // errno of a failure
};

FileRead read_whole_file(const std::string& path);

// Writes `bytes` to a new file beside `path`, flushes it to the disk and renames it over
// `path`, creating missing folders first. At every moment `path` names either the old file or
// the whole new one; on failure the old file is untouched and the temporary file removed
// (PMERR_INI_WRITE_FAILED). The rename is the commit: the folder is flushed after it, and a
// folder that cannot be flushed does not undo a write that has happened.
Status replace_file_atomically(const std::string& path, std::string_view bytes);

} // namespace pm
