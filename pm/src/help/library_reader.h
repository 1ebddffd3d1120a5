// Reads a help library's source text (docs/help-format.md) strictly: any fault is a clear code.
#pragma once

#include "help/help_library.h"
#include "pm/pmtypes.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pm::help {

// Bounds that keep a hostile file from costing more than a real one would.
inline constexpr std::size_t kMaxLibraryBytes = 8u << 20;
inline constexpr std::size_t kMaxLineBytes = 16u << 10;
inline constexpr std::size_t kMaxPanels = 8192;
inline constexpr std::size_t kMaxIndexEntries = 65536;
inline constexpr std::size_t kMaxContentsEntries = 65536;
inline constexpr int kMaxContentsDepth = 8;
inline constexpr PanelId kMaxPanelId = 65535;

// The first line of every library, with the version this reader knows.
inline constexpr std::string_view kLibraryHeader = ".corvane-help 1";

struct ReadOutcome {
    ULONG code = 0;       // 0, or the HMERR_LIB_ value that says what is wrong
    std::size_t line = 0; // the line (from 1) where it was found; 0 for the file as a whole
    std::string reason;   // a sentence for the author, naming what was found
    std::optional<HelpLibrary> library; // present exactly when code is 0
};

// Reads a whole library. Never throws for any input; cost is linear in its size.
ReadOutcome read_help_library(std::string_view source);

} // namespace pm::help
