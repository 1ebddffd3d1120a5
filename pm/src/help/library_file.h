// Finding a help library by name and reading its file within the reader's bounds.
#pragma once

#include "pm/pmtypes.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pm::help {

// The folders a library name is looked for in, in order: those of $CORVANE_HELP_PATH (':'
// between them) when it is set, else the executable's folder (the build tree), the data
// folder beside the executable's bin folder, and the data folder of the configured install
// prefix.
std::vector<std::filesystem::path> library_folders();

struct LibraryBytes {
    ULONG code = 0; // 0, HMERR_NO_LIBRARY_NAME, HMERR_OPEN_LIB_FILE, HMERR_READ_LIB_FILE or
                    // HMERR_LIB_TOO_LARGE
    std::filesystem::path path;
    std::string bytes;
    std::string problem; // when code is not 0: a sentence naming the path and what is wrong
};

// The bytes of library `name` (a bare file name is searched for; one with a '/' is a path).
// Reads at most one byte past kMaxLibraryBytes, so a huge file or a device never costs more.
LibraryBytes load_library_file(std::string_view name);

} // namespace pm::help
