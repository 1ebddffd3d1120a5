// Room for texts of many megabytes, reserved so that writing them the first time is cheap.
#pragma once

#include <cstddef>
#include <string>

namespace pm {

// An empty string with room for `bytes`. For a large one the room is asked to be backed by huge
// pages where the system has them: a fresh text of tens of megabytes otherwise takes a page
// fault every 4 KiB on its first write, which costs more than the copy itself. Room that is
// never written costs no memory.
std::string reserve_large_text(std::size_t bytes);

} // namespace pm
