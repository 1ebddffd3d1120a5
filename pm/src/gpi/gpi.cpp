// The GPI's state object: presentation spaces and bitmaps behind their handles.
#include "gpi/gpi.h"

#include <memory>
#include <utility>

namespace pm::gpi {

// Holds the presentation spaces and bitmaps in two handle tables that own them: adding an object
// yields its handle, and removing the handle destroys the object.
Gpi::Gpi(fonts::FontRegistry& fonts, ErrorSink errors)
    : fonts_(fonts), errors_(std::move(errors)) {}

Gpi::~Gpi() = default;

HPS Gpi::create_space(PsTarget target) {
    return spaces_.add(std::make_unique<PresentationSpace>(std::move(target), fonts_));
}

bool Gpi::destroy_space(HPS hps) {
    return spaces_.remove(hps) != nullptr;
}

HBITMAP Gpi::add_bitmap(LoadedBitmap bitmap) {
    return bitmaps_.add(std::make_unique<LoadedBitmap>(std::move(bitmap)));
}

bool Gpi::delete_bitmap(HBITMAP hbm) {
    return bitmaps_.remove(hbm) != nullptr;
}

void Gpi::report(ERRORID error) {
    // The sink is optional, and calling an empty std::function would throw.
    if (errors_)
        errors_(error);
}

} // namespace pm::gpi
