// The edit control's font.
#include "mle/font.h"

#include "core/api.h"
#include "fonts/fattrs.h"
#include "fonts/font_registry.h"
#include "gpi/drawing.h"
#include "mle/view.h"

#include <cstring>
#include <string>

namespace pm::mle {

namespace {

// Keeps the control's font in its PP_FONTNAMESIZE parameter. set_font() only writes that
// parameter; apply_font() reads it and rebuilds the metrics and the layout. query_font() answers
// from the metrics, so it reports a new font only once apply_font() has run.
fonts::FontRegistry& registry() {
    return current_drawing()->fonts();
}

std::string font_value(HWND hwnd) {
    char buf[256];
    const ULONG n = WinQueryPresParam(hwnd, PP_FONTNAMESIZE, 0, nullptr, sizeof buf, buf, 0);
    // A length of 0 gives an empty string, which apply_font() takes as the cue for the system
    // font.
    return std::string(buf, strnlen(buf, n));
}

} // namespace

void apply_font(MleState& s) {
    const std::string value = font_value(s.hwnd);
    fonts::Font& font =
        value.empty() ? registry().system_font() : registry().font_from_name_size(value);
    s.metrics = std::make_unique<TextMetrics>(font, s.tab_pixels);
    relayout(s);
}

bool set_font(MleState& s, const FATTRS* attrs) {
    if (!attrs)
        return api::fail(PMERR_INVALID_PARAMETER, false);
    const auto font_spec = fonts::spec_from_fattrs(*attrs, registry());
    if (!font_spec.ok())
        return api::fail(font_spec.error(), false);
    std::string value = fonts::format_font_name_size(registry().realised_spec(font_spec.value()));
    // The size counts the terminating NUL as well as the text.
    return WinSetPresParam(s.hwnd, PP_FONTNAMESIZE, static_cast<ULONG>(value.size() + 1),
                           value.data()) != FALSE;
}

FATTRS query_font(const MleState& s) {
    return fonts::fattrs_of(s.metrics->font());
}

} // namespace pm::mle
