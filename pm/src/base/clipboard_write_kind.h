// What a write to the desktop clipboard is, as pm's clipboard tells its host.
#pragma once

#include <cstdint>

namespace pm {

// An automatic write is one the program made on its own in answer to a change (the write-back
// of a merged text). The host offers the marker target kAutomaticWriteMarker beside its text,
// so that another program of ours that saw the same change knows the new text is no new copy.
enum class ClipboardWriteKind : std::uint8_t { Ordinary, Automatic };
inline constexpr const char* kAutomaticWriteMarker = "application/x-corvane-automatic-write";

} // namespace pm
