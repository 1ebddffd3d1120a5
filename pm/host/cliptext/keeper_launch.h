// Finds a clipboard keeper executable and starts it with the text it is to keep serving; and
// the keeper's side of that hand-over.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm::cliptext {

// One keeper executable: each desktop clipboard has its own.
struct KeeperProgram {
    std::string_view name;      // its file name
    std::string_view installed; // its path in the configured install prefix
    std::string_view built;     // its path in the build tree
};

// Where to look, in order: next to the running executable, in the libexec folder of an install
// tree relative to it, in the configured install prefix, then in the build tree.
std::vector<std::filesystem::path> keeper_candidates(const KeeperProgram& keeper,
                                                     const std::filesystem::path& executable);

// The first candidate for /proc/self/exe that is an executable file.
std::optional<std::filesystem::path> find_keeper(const KeeperProgram& keeper);

struct KeeperLaunch {
    std::string error; // empty when the keeper has started and has the whole text
    bool ok() const { return error.empty(); }
};

// Starts the keeper with these arguments and writes text to its stdin. It detaches at once and
// serves the text until another program takes the clipboard.
KeeperLaunch launch_keeper(const std::filesystem::path& keeper,
                           const std::vector<std::string>& arguments, std::string_view text);

// The keeper's side, first thing in main: detaches from the program that started it (which
// waits only for the process that called this) and takes the text from stdin; nullopt unless
// that worked and the text came whole. SIGPIPE is ignored from then on.
std::optional<std::string> detach_and_receive_text();

} // namespace pm::cliptext
