// The profile's file: readable text in which every byte of every name and value survives.
//
//   # comment lines and blank lines are ignored
//   pm-profile 1
//   ["TOVRAK"]
//   "FONT" = "8.Helv"
//   "RAW" = b"\x01\x02"
//   end
//
// Names and values are quoted. "..." is a string, stored with its terminating zero; b"..." is
// bytes as they are. Inside quotes: \\ \" \n \r \t \0 and \xHH, any other byte as itself.
// The closing `end` line tells a whole file from a cut one.
#pragma once

#include "profile/profile_data.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace pm {

std::string format_profile(const ProfileData& data);

struct ParsedProfile {
    ProfileData data;     // empty unless the whole text parsed
    std::string error;    // what is wrong, empty for a good text
    std::size_t line = 0; // where, counting from 1

    bool ok() const { return error.empty(); }
};

ParsedProfile parse_profile(std::string_view text);

} // namespace pm
