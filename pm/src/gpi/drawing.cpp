// The window system's drawing service: the fonts and the GPI of one Core.
#include "gpi/drawing.h"

#include "core/core.h"
#include "fonts/face_catalog.h"
#include "fonts/font_registry.h"

#include <utility>

namespace pm {

Drawing::Drawing(int dpi, gpi::Gpi::ErrorSink errors) : dpi_(dpi), errors_(std::move(errors)) {}

Drawing::Drawing(fonts::FontRegistry& fonts, gpi::Gpi::ErrorSink errors)
    : errors_(std::move(errors)), fonts_(&fonts) {}

// The GPI goes first: its presentation spaces refer to the fonts.
Drawing::~Drawing() {
    gpi_.reset();
}

fonts::FontRegistry& Drawing::fonts() {
    if (!fonts_) {
        own_fonts_ = std::make_unique<fonts::FontRegistry>(fonts::FaceCatalog::system(),
                                                           fonts::Resolution{dpi_});
        fonts_ = own_fonts_.get();
    }
    return *fonts_;
}

gpi::Gpi& Drawing::make_gpi() {
    gpi_ = std::make_unique<gpi::Gpi>(fonts(), errors_);
    return *gpi_;
}

Drawing* current_drawing() {
    Core* core = Core::current();
    return core ? &core->service<Drawing>() : nullptr;
}

gpi::Gpi* gpi::current_gpi() {
    Drawing* drawing = current_drawing();
    return drawing ? &drawing->gpi() : nullptr;
}

} // namespace pm
