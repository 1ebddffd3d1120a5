// Conversions between the desktop's STRING target (ISO 8859-1) and our UTF-8 texts.
#pragma once

#include <string>
#include <string_view>

namespace pm::cliptext {

// Every Latin-1 byte is a code point of its own, so this never fails; NULs are kept.
std::string latin1_to_utf8(std::string_view latin1);

// Code points above U+00FF, and bytes that are not valid UTF-8, become '?'; NULs are kept.
std::string utf8_to_latin1(std::string_view utf8);

} // namespace pm::cliptext
