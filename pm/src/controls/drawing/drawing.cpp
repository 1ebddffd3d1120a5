// The window system's drawing service: the fonts and the GPI of one System.
#include "drawing/drawing.h"

#include "core/system.h"
#include "fonts/face_catalog.h"
#include "fonts/font_registry.h"
#include "host/host.h"

namespace pm {

Drawing::Drawing() = default;

// The GPI goes first: its presentation spaces refer to the fonts.
Drawing::~Drawing() {
    gpi_.reset();
}

fonts::FontRegistry& Drawing::fonts() {
    if (!fonts_) {
        const int dpi = System::current() ? System::current()->host().dpi() : 96;
        fonts_ = std::make_unique<fonts::FontRegistry>(fonts::FaceCatalog::system(),
                                                       fonts::Resolution{dpi});
    }
    return *fonts_;
}

gpi::Gpi& Drawing::gpi() {
    if (!gpi_)
        gpi_ = std::make_unique<gpi::Gpi>(fonts(), [](ERRORID id) {
            if (System* s = System::current())
                s->set_error(id);
        });
    return *gpi_;
}

Drawing* current_drawing() {
    System* s = System::current();
    return s && s->has_drawing() ? &s->drawing() : nullptr;
}

} // namespace pm
