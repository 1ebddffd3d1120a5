// The window system's drawing service: the fonts and the GPI of one Core, made when first
// needed.
#pragma once

#include "core/service.h"
#include "gpi/gpi.h"

#include <memory>

namespace pm::fonts {
class FontRegistry;
}

namespace pm {

// Owned by the Core. Finding the installed fonts is slow, so neither the fonts nor the GPI
// are made before a window first draws: a System that never draws never pays for them.
class Drawing : public Service {
public:
    // Fonts for a display of `dpi`; the GPI's failures go to `errors` (WinGetLastError's store).
    Drawing(int dpi, gpi::Gpi::ErrorSink errors);
    // Draws with fonts that someone else owns and keeps alive (tests share one registry).
    Drawing(fonts::FontRegistry& fonts, gpi::Gpi::ErrorSink errors);
    ~Drawing() override;
    // The GPI refers to the fonts held here: neither copied nor moved.
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    fonts::FontRegistry& fonts();
    // Inline: every GPI call comes through here.
    gpi::Gpi& gpi() { return gpi_ ? *gpi_ : make_gpi(); }

private:
    gpi::Gpi& make_gpi();

    int dpi_ = 96;
    gpi::Gpi::ErrorSink errors_;
    std::unique_ptr<fonts::FontRegistry> own_fonts_;
    fonts::FontRegistry* fonts_ = nullptr; // own_fonts_ or the ones handed in
    std::unique_ptr<gpi::Gpi> gpi_;
};

// The current Core's drawing service, or nullptr when there is no Core.
Drawing* current_drawing();

namespace gpi {
// The current Core's GPI, or nullptr when there is no Core: what every GPI call works on.
Gpi* current_gpi();
} // namespace gpi

} // namespace pm
