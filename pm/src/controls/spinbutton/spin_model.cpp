// The spin button's values.
#include "controls/spinbutton/spin_model.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace pm::controls {

// Keeps one value inside a closed range from first() to last(): the array's indices when there are
// items, the numeric limits otherwise. Setting clamps into that range and spinning wraps round it.
// parse changes nothing; it reports what a text names, and the caller stores it with set_value.
void SpinModel::set_limits(LONG upper, LONG lower) {
    lower_ = std::min(upper, lower);
    upper_ = std::max(upper, lower);
    set_value(value_);
}

void SpinModel::set_array(std::vector<std::string> items) {
    items_ = std::move(items);
    value_ = is_array() ? 0 : std::clamp(value_, lower_, upper_);
}

bool SpinModel::set_value(LONG value) {
    value_ = std::clamp(value, first(), last());
    return value_ == value;
}

void SpinModel::spin(long long steps) {
    const long long count = static_cast<long long>(last()) - first() + 1;
    // The remainder of a negative number is negative, so count is added and the remainder taken
    // again. With limits 1 to 5 and value 1, a step of -1 gives -1, then 4, so the value becomes
    // 5.
    const long long offset =
        ((static_cast<long long>(value_) - first() + steps) % count + count) % count;
    value_ = static_cast<LONG>(first() + offset);
}

std::string SpinModel::text() const {
    return is_array() ? items_[std::size_t(value_)] : std::to_string(value_);
}

std::optional<SpinModel::Typed> SpinModel::parse(std::string_view text) const {
    if (is_array()) {
        const auto it = std::find(items_.begin(), items_.end(), text);
        if (it == items_.end())
            return std::nullopt;
        return Typed{LONG(it - items_.begin()), true};
    }
    // from_chars skips no blanks and the end check refuses leftovers, so outer spaces go first.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || end != text.data() + text.size())
        return std::nullopt;
    // A number too long for a LONG stands at the LONG's end: out of range either way.
    if (error == std::errc::result_out_of_range)
        number = text.front() == '-' ? std::numeric_limits<LONG>::min()
                                     : std::numeric_limits<LONG>::max();
    const LONG value = static_cast<LONG>(std::clamp<long long>(
        number, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
    return Typed{value, value >= lower_ && value <= upper_};
}

} // namespace pm::controls
