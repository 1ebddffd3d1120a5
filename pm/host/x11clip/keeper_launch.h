// Finds the clipboard keeper executable and starts it with the text it is to keep serving.
#pragma once

#include <xcb/xcb.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm::x11 {

inline constexpr std::string_view kKeeperName = "corvane-clipboard-keeper";

// Where to look, in order: next to the running executable, in the libexec folder of an install
// tree relative to it, in the configured install prefix, then in the build tree.
std::vector<std::filesystem::path> keeper_candidates(const std::filesystem::path& executable);

// The first candidate for /proc/self/exe that is an executable file.
std::optional<std::filesystem::path> find_keeper();

struct KeeperLaunch {
    std::string error; // empty when the keeper has started and has the whole text
    bool ok() const { return error.empty(); }
};

// Starts the keeper for display (as passed to xcb_connect, "" for $DISPLAY) and writes text
// to it. It takes CLIPBOARD with our acquisition time, so it cannot take the clipboard from a
// program that has written to it since, and serves until another program takes it.
KeeperLaunch launch_keeper(const std::filesystem::path& keeper, const std::string& display,
                           xcb_timestamp_t acquired, std::string_view text);

} // namespace pm::x11
