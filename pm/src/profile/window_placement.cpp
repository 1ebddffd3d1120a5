// A frame's stored placement: its state and the normal rectangle, as one versioned text record.
#include "profile/window_placement.h"

#include <array>
#include <charconv>

namespace pm {

namespace {

// Turns a placement into one line of space-separated fields and back. encode_placement writes the
// fields in a fixed order; decode_placement takes them off the front in that same order through
// next_field, which shortens the view it is given, and gives up at the first one that does not
// fit.
constexpr std::string_view kTag = "pm-windowpos";
constexpr std::string_view kVersion = "1";
// Restore positions are kept in 16-bit words (QWS_XRESTORE...), so records stay in that range.
constexpr LONG kMinCoordinate = -32768;
constexpr LONG kMaxCoordinate = 32767;

// Indexed by WindowState's numeric value both ways, so the order must match the enum: Maximized is
// 2 and gives "maximized".
constexpr std::array<std::string_view, 3> kStateNames = {"normal", "minimized", "maximized"};

// The next space-separated field, or an empty view at the end.
std::string_view next_field(std::string_view& text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        text = {};
        return {};
    }
    text.remove_prefix(start);
    // The last field has no space after it: find gives npos, and min cuts that to the length left.
    const std::size_t end = std::min(text.find(' '), text.size());
    const std::string_view field = text.substr(0, end);
    text.remove_prefix(end);
    return field;
}

std::optional<LONG> coordinate(std::string_view field) {
    LONG value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" leaves end before the x and
    // is refused.
    if (field.empty() || ec != std::errc{} || end != field.data() + field.size() ||
        value < kMinCoordinate || value > kMaxCoordinate)
        return std::nullopt;
    return value;
}

} // namespace

std::string encode_placement(const WindowPlacement& p) {
    std::string out(kTag);
    out += ' ';
    out += kVersion;
    out += ' ';
    out += kStateNames[static_cast<std::size_t>(p.state)];
    for (const LONG v : {p.x, p.y, p.cx, p.cy}) {
        out += ' ';
        out += std::to_string(v);
    }
    return out;
}

std::optional<WindowPlacement> decode_placement(std::string_view record) {
    if (next_field(record) != kTag || next_field(record) != kVersion)
        return std::nullopt;
    const std::string_view state = next_field(record);
    WindowPlacement p;
    std::size_t i = 0;
    while (i < kStateNames.size() && kStateNames[i] != state)
        ++i;
    if (i == kStateNames.size())
        return std::nullopt;
    p.state = static_cast<WindowState>(i);
    for (LONG* field : {&p.x, &p.y, &p.cx, &p.cy}) {
        const std::optional<LONG> v = coordinate(next_field(record));
        if (!v)
            return std::nullopt;
        *field = *v;
    }
    // Trailing spaces pass, since next_field skips them and returns an empty view; an eighth field
    // does not.
    if (!next_field(record).empty() || p.cx <= 0 || p.cy <= 0)
        return std::nullopt;
    return p;
}

} // namespace pm
