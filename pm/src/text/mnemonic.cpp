// Reading mnemonic markers.
#include "text/mnemonic.h"

#include "base/utf8.h"
#include "text/ascii.h"

namespace pm::inline text {

MnemonicLabel parse_mnemonic(std::string_view raw) {
    MnemonicLabel label;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '~' || i + 1 == raw.size()) {
            label.shown += raw[i];
            continue;
        }
        ++i;
        if (raw[i] != '~' && !label.mnemonic) {
            // "Save ~As" gives offset 5, length 1 and key 'a'. Only the character's first byte is
            // appended below; later passes copy the rest as ordinary bytes.
            const utf8::Decoded d = utf8::decode(raw.substr(i));
            label.mnemonic = label.shown.size();
            label.mnemonic_length = d.length;
            label.key = lower_ascii(d.code_point);
        }
        label.shown += raw[i];
    }
    return label;
}

bool mnemonic_matches(std::string_view raw, char32_t typed) {
    const char32_t key = parse_mnemonic(raw).key;
    // Key 0 means no marker, so a typed 0 must not match it.
    return key != 0 && key == lower_ascii(typed);
}

} // namespace pm::inline text
