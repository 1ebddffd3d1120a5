// Input repair: line ends and invalid UTF-8, past runs of clean ASCII found sixteen bytes at once.
#include "mle/input_decoder.h"

#include "base/utf8.h"
#include "base/utf8_scan.h"

#include <cstring>

namespace pm::mle {

std::size_t clean_prefix(const char* p, std::size_t n) {
    return utf8::plain_run<utf8::RunStops{.cr = true}>(p, n);
}

DecodedStep decode_step(const char* p, std::size_t n) {
    if (p[0] == '\r') {
        if (n == 1) {
            return {1, {'\n'}, 1, true};
        }
        return {p[1] == '\n' ? 2u : 1u, {'\n'}, 1, false};
    }
    const std::string_view in(p, n);
    const utf8::Decoded d = utf8::decode(in);
    DecodedStep step{d.length, {}, 0, utf8::is_cut_short(in, d)};
    if (d.validity == utf8::Validity::Valid) {
        std::memcpy(step.out, p, d.length);
        step.out_length = d.length;
    } else {
        step.out_length = static_cast<int>(utf8::encode(utf8::kReplacement, step.out));
    }
    return step;
}

} // namespace pm::mle
