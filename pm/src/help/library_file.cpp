// Finding a help library: the test override, beside the executable, then the installed data.
#include "help/library_file.h"

#include "help/library_reader.h"
#include "pm/pmhelp.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

namespace pm::help {

namespace fs = std::filesystem;

namespace {

// Turns a library name into the bytes of a file. A name with a '/' is the one path to try; any
// other is joined to the folders from library_folders, in their order. The first candidate that
// exists goes to read_bounded, and a failure travels back as the code in LibraryBytes, next to the
// path it concerns.
std::vector<fs::path> split_path_list(std::string_view list) {
    std::vector<fs::path> folders;
    while (true) {
        const std::size_t colon = list.find(':');
        const std::string_view folder = list.substr(0, colon);
        // An empty part adds no folder: "a::b" gives a and b, and an empty list gives no folders.
        if (!folder.empty())
            folders.emplace_back(folder);
        if (colon == std::string_view::npos)
            return folders;
        list.remove_prefix(colon + 1);
    }
}

fs::path executable_folder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path{} : exe.parent_path();
}

// A failure with the sentence that says what is wrong with `path`.
LibraryBytes failure(ULONG code, const fs::path& path, const std::string& why) {
    return {code, path, {}, path.string() + " " + why};
}

// Reads a regular file up to `limit` + 1 bytes.
LibraryBytes read_bounded(const fs::path& path, std::size_t limit) {
    std::error_code ec;
    const bool regular = fs::is_regular_file(path, ec);
    if (ec)
        return failure(HMERR_OPEN_LIB_FILE, path, "cannot be opened: " + ec.message());
    if (!regular)
        return failure(HMERR_READ_LIB_FILE, path, "cannot be read: it is not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return failure(HMERR_READ_LIB_FILE, path, "cannot be read: it cannot be opened");
    LibraryBytes out{0, path, {}, {}};
    out.bytes.resize(limit + 1);
    in.read(out.bytes.data(), static_cast<std::streamsize>(out.bytes.size()));
    if (in.bad())
        return failure(HMERR_READ_LIB_FILE, path, "cannot be read: a read failed");
    out.bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (out.bytes.size() > limit)
        return failure(HMERR_LIB_TOO_LARGE, path,
                       "is too large: a help library has at most " + std::to_string(limit) +
                           " bytes");
    return out;
}

std::string joined(const std::vector<fs::path>& paths) {
    std::string list;
    for (const fs::path& p : paths)
        list += (list.empty() ? "" : ", ") + p.string();
    return list;
}

} // namespace

std::vector<fs::path> library_folders() {
    // A variable that is set replaces the default folders completely, even when it is empty.
    if (const char* list = std::getenv("CORVANE_HELP_PATH"))
        return split_path_list(list);
    std::vector<fs::path> folders;
    if (fs::path exe = executable_folder(); !exe.empty()) {
        folders.push_back(exe);
        // An installed tree moved elsewhere keeps its data beside its bin folder.
        folders.push_back((exe.parent_path() / CORVANE_HELP_DATA_SUBDIR).lexically_normal());
    }
    folders.emplace_back(CORVANE_HELP_DATA_DIR);
    return folders;
}

LibraryBytes load_library_file(std::string_view name) {
    if (name.empty())
        return {HMERR_NO_LIBRARY_NAME, {}, {}, "no help library is named"};
    std::vector<fs::path> candidates;
    if (name.find('/') != std::string_view::npos)
        candidates.emplace_back(name);
    else
        for (const fs::path& folder : library_folders())
            candidates.push_back(folder / fs::path(name));
    // A name that is there counts as found even when it cannot be followed (a symbolic link
    // that loops or leads nowhere): the reader is told why, rather than of a missing file.
    for (const fs::path& candidate : candidates) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(candidate, ec)))
            return read_bounded(candidate, kMaxLibraryBytes);
    }
    return {HMERR_OPEN_LIB_FILE,
            fs::path(name),
            {},
            std::string(name) + " is not found; looked for " + joined(candidates)};
}

} // namespace pm::help
