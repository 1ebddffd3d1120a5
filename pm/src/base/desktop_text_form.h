// What a host has made of another program's clipboard text before pm's clipboard takes it.
#pragma once

#include <cstdint>

namespace pm {

enum class DesktopTextForm : std::uint8_t {
    // As the host got it: UTF-8 that may be invalid or hold NULs, LF line ends.
    AsFetched,
    // Already CF_TEXT, converted by the host as the text came in: valid UTF-8, CR LF line ends,
    // NULs as U+2400 (what utf8::normalize makes with LineEnd::CrLf and NulByte::Symbol).
    CfText,
};

} // namespace pm
