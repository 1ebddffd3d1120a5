// The window system's drawing service: the fonts and the GPI of one System, made when first
// needed.
#pragma once

#include "gpi/gpi.h"

#include <memory>

namespace pm::fonts {
class FontRegistry;
}

namespace pm {

// Owned by the System. Finding the installed fonts is slow, so neither the fonts nor the GPI
// are made before a window first draws: a System that never draws never pays for them.
class Drawing {
public:
    Drawing();
    ~Drawing();
    // The GPI refers to the fonts held here: neither copied nor moved.
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    fonts::FontRegistry& fonts();
    gpi::Gpi& gpi();

private:
    std::unique_ptr<fonts::FontRegistry> fonts_;
    std::unique_ptr<gpi::Gpi> gpi_;
};

// The current System's drawing service, or nullptr when there is no System or the build has
// no drawing.
Drawing* current_drawing();

} // namespace pm
