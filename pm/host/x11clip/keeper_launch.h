// The X11 clipboard's keeper, corvane-clipboard-keeper: where it is and how it is started.
#pragma once

#include "cliptext/keeper_launch.h"

#include <xcb/xcb.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm::x11 {

using cliptext::KeeperLaunch;

inline constexpr std::string_view kKeeperName = "corvane-clipboard-keeper";

// Where to look for it, as cliptext::keeper_candidates says.
std::vector<std::filesystem::path> keeper_candidates(const std::filesystem::path& executable);
std::optional<std::filesystem::path> find_keeper();

// Starts the keeper for display (as passed to xcb_connect, "" for $DISPLAY) and writes text
// to it. It takes CLIPBOARD with our acquisition time, so it cannot take the clipboard from a
// program that has written to it since, and serves until another program takes it.
KeeperLaunch launch_keeper(const std::filesystem::path& keeper, const std::string& display,
                           xcb_timestamp_t acquired, std::string_view text);

} // namespace pm::x11
