// The spin button's values: a numeric range or an array of texts, the current value, stepping
// with wrap-around, and reading what the user typed. A plain class, tested without windows.
#pragma once

#include "pm/pmtypes.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm::controls {

class SpinModel {
public:
    // Numeric limits; a pair given upside down is taken the right way round. The value is
    // brought within them.
    void set_limits(LONG upper, LONG lower);
    LONG lower() const { return lower_; }
    LONG upper() const { return upper_; }
    // Steps through `items` instead of numbers (the value becomes index 0); an empty array
    // goes back to numbers.
    void set_array(std::vector<std::string> items);
    bool is_array() const { return !items_.empty(); }

    LONG value() const { return value_; }
    // Sets the value, brought within the limits; false when it had to be.
    bool set_value(LONG value);
    // Moves the value by `steps` (negative: down), wrapping round past either limit: one step
    // up from the upper limit is the lower one.
    void spin(long long steps);

    // The text that shows the current value.
    std::string text() const;

    // What a typed text means: nullopt when it names no value at all (not a number, not an
    // item); else the value it names and whether that is within the limits.
    struct Typed {
        LONG value;
        bool valid;
    };
    std::optional<Typed> parse(std::string_view text) const;

private:
    LONG first() const { return is_array() ? 0 : lower_; }
    LONG last() const { return is_array() ? LONG(items_.size() - 1) : upper_; }

    LONG lower_ = 0;
    LONG upper_ = 0;
    LONG value_ = 0;
    std::vector<std::string> items_; // SPBM_SETARRAY's texts; empty for a numeric spin button
};

} // namespace pm::controls
