// The profile file and window-position parsers on any input: they never fail badly, and what
// they accept is written back to a text that reads the same.
#include "profile/profile_format.h"
#include "profile/window_placement.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "profile fuzz: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const pm::ParsedProfile parsed = pm::parse_profile(text);
    check(parsed.ok() || parsed.data.empty(), "a refused text left data behind");
    if (parsed.ok()) {
        const pm::ParsedProfile again = pm::parse_profile(pm::format_profile(parsed.data));
        check(again.ok(), "a written profile does not read");
        check(again.data == parsed.data, "a written profile reads differently");
    }

    if (const std::optional<pm::WindowPlacement> p = pm::decode_placement(text)) {
        check(p->cx > 0 && p->cy > 0, "a placement with no size");
        check(pm::decode_placement(pm::encode_placement(*p)) == p,
              "a placement does not round trip");
    }
    return 0;
}
