// The internal entries that make and end presentation spaces.
#include "gpi/window_ps.h"

#include "fonts/font_registry.h"
#include "gpi/drawing.h"

namespace pm::gpi {

namespace {

// Both kinds of presentation space come from one helper, which pairs a painter with an origin,
// hands them to the current Gpi and returns the handle it gives. The font is set last because the
// space must exist before it can be looked up by that handle. Destruction goes through the current
// Gpi too, and reports false when there is none.
HPS create(PsTarget target, std::string_view font_name_size) {
    Gpi* gpi = current_gpi();
    if (gpi == nullptr)
        return NULLHANDLE;
    const HPS hps = gpi->create_space(std::move(target));
    if (hps != NULLHANDLE && !font_name_size.empty())
        gpi->space(hps)->set_default_font(gpi->fonts().font_from_name_size(font_name_size));
    return hps;
}

} // namespace

HPS create_window_ps(gfx::Surface& surface, Point origin, Region clip,
                     std::string_view font_name_size) {
    return create({surface.painter(std::move(clip)), origin}, font_name_size);
}

HPS create_memory_ps(gfx::Bitmap& bitmap) {
    // The origin is the row just below the bitmap's last one: 100 for a bitmap whose rows run from
    // 0 to 99.
    return create({gfx::Painter(bitmap), {0, bitmap.height()}}, {});
}

bool destroy_ps(HPS hps) {
    Gpi* gpi = current_gpi();
    return gpi != nullptr && gpi->destroy_space(hps);
}

} // namespace pm::gpi
