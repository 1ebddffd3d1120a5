// The scroll bar's model without a window: range, position, slider size, and where its parts
// lie along the bar.
#pragma once

namespace pm::controls {

enum class Orientation { Horizontal, Vertical };

// The parts of a bar, from its start (the top of a vertical bar, the left of a horizontal one).
enum class ScrollPart { None, ArrowBack, PageBack, Slider, PageForward, ArrowForward };

// Pixel spans along the bar, counted from its start; each span is [begin, end).
struct ScrollLayout {
    int length = 0;      // of the whole bar
    int arrow = 0;       // each arrow button's length
    int shaft_begin = 0; // the shaft lies between the arrows
    int shaft_end = 0;
    int slider_begin = 0; // an empty span when there is no slider (disabled, no room)
    int slider_end = 0;

    bool has_slider() const { return slider_end > slider_begin; }
    int travel() const { return (shaft_end - shaft_begin) - (slider_end - slider_begin); }
};

// A slider never gets shorter than this, so that it stays a target for the pointer.
inline constexpr int kMinSliderLength = 8;

class ScrollModel {
public:
    // The position is kept inside the range: a range with last <= first holds only `first`
    // and disables the bar.
    void set_range(int first, int last);
    void set_position(int position);
    // The slider takes visible / total of the shaft; total <= 0 gives the default square slider.
    void set_thumb_size(int visible, int total);

    int first() const { return first_; }
    int last() const { return last_; }
    int position() const { return position_; }
    bool enabled() const { return last_ > first_; }

    // Where the parts lie on a bar `length` long and `thickness` across, with the slider at
    // `position` (clamped to the range): the model's own position unless a drag shows another.
    ScrollLayout layout(int length, int thickness, int position) const;
    ScrollLayout layout(int length, int thickness) const {
        return layout(length, thickness, position_);
    }
    // The position a slider starting at `slider_begin` stands for, rounded to the nearest.
    int position_at(const ScrollLayout& layout, int slider_begin) const;

private:
    int clamp(int position) const;

    int first_ = 0;
    int last_ = 0;
    int position_ = 0;
    int visible_ = 0;
    int total_ = 0;
};

// The part under the pixel `along` the bar.
ScrollPart part_at(const ScrollLayout& layout, int along);

} // namespace pm::controls
