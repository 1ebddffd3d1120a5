// The GPI's state object and its installation as the current one.
#include "gpi/gpi.h"

#include <memory>
#include <utility>

namespace pm::gpi {

namespace {

Gpi* installed = nullptr;

} // namespace

Gpi::Gpi(fonts::FontRegistry& fonts, ErrorSink errors) : fonts_(fonts), errors_(std::move(errors)) {
    if (installed == nullptr)
        installed = this;
}

Gpi::~Gpi() {
    if (installed == this)
        installed = nullptr;
}

Gpi* Gpi::current() {
    return installed;
}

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
    last_error_ = error;
    if (errors_)
        errors_(error);
}

ERRORID Gpi::take_last_error() {
    return std::exchange(last_error_, PMERR_OK);
}

} // namespace pm::gpi
