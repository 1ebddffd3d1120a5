// The scroll bar's model: range, position, slider size and the layout of its parts.
#include "controls/scrollbar/scroll_model.h"

#include <algorithm>

namespace pm::controls {

namespace {

// Rounds a / b to the nearest integer, for non-negative a and positive b.
long long rounded_div(long long a, long long b) {
    // Adding half the divisor before dividing rounds halves up: 5 / 2 becomes (10 + 2) / 4 = 3.
    return (2 * a + b) / (2 * b);
}

} // namespace

void ScrollModel::set_range(int first, int last) {
    first_ = first;
    last_ = std::max(first, last);
    // Comes last because clamp reads both ends, and std::clamp needs first_ <= last_, which the
    // line above ensures.
    position_ = clamp(position_);
}

void ScrollModel::set_position(int position) {
    position_ = clamp(position);
}

void ScrollModel::set_thumb_size(int visible, int total) {
    visible_ = std::max(visible, 0);
    total_ = std::max(total, 0);
}

int ScrollModel::clamp(int position) const {
    return std::clamp(position, first_, last_);
}

ScrollLayout ScrollModel::layout(int length, int thickness, int position) const {
    ScrollLayout l;
    l.length = std::max(length, 0);
    // Arrows are square, but share a bar too short for two squares.
    l.arrow = std::clamp(thickness, 0, l.length / 2);
    l.shaft_begin = l.arrow;
    l.shaft_end = l.length - l.arrow;
    const int shaft = l.shaft_end - l.shaft_begin;
    // The product is widened before the division so that it cannot overflow an int. A visible part
    // larger than the total fills the shaft and no more.
    int slider = total_ > 0 ? int(std::min<long long>(shaft, (long long)shaft * visible_ / total_))
                            : thickness;
    slider = std::max(slider, kMinSliderLength);
    // An empty slider span makes has_slider() false, while the arrows and shaft keep their places.
    if (!enabled() || slider > shaft) {
        l.slider_begin = l.slider_end = l.shaft_begin;
        return l;
    }
    const long long travel = shaft - slider;
    // Scales the position to the free travel. A bar of 200 with arrows of 16 has a shaft of 168;
    // showing 10 of 40 gives a slider of 42 and a travel of 126. Position 10 in 0..30 then gives
    // offset 42 and a slider at 58..100.
    const long long offset = rounded_div(travel * (clamp(position) - first_), last_ - first_);
    l.slider_begin = l.shaft_begin + int(offset);
    l.slider_end = l.slider_begin + slider;
    return l;
}

int ScrollModel::position_at(const ScrollLayout& l, int slider_begin) const {
    const int travel = l.travel();
    // Also keeps the division below from having a zero divisor when the slider fills the shaft.
    if (!enabled() || travel <= 0)
        return first_;
    const int offset = std::clamp(slider_begin - l.shaft_begin, 0, travel);
    return first_ + int(rounded_div((long long)offset * (last_ - first_), travel));
}

ScrollPart part_at(const ScrollLayout& l, int along) {
    if (along < 0 || along >= l.length)
        return ScrollPart::None;
    if (along < l.shaft_begin)
        return ScrollPart::ArrowBack;
    if (along >= l.shaft_end)
        return ScrollPart::ArrowForward;
    if (!l.has_slider())
        return ScrollPart::None;
    if (along < l.slider_begin)
        return ScrollPart::PageBack;
    if (along >= l.slider_end)
        return ScrollPart::PageForward;
    return ScrollPart::Slider;
}

} // namespace pm::controls
