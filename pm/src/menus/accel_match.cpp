// Which entry of an accelerator table a key stroke matches.
#include "menus/accel_match.h"

#include "text/ascii.h"

#include <string_view>

namespace pm::menus {

namespace {

using namespace std::literals;

// The US layout's characters of scan codes 0x02..0x39, the keys of the main block.
// (The literal holds NULs for the keys without a character: a string_view literal keeps them.)
constexpr std::string_view kMainBlock =
    "1234567890-=\0\0qwertyuiop[]\0\0asdfghjkl;'`\0\\zxcvbnm,./\0\0\0 "sv;
constexpr UCHAR kFirstScan = 0x02;

bool is_alphanumeric(USHORT c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool modifiers_match(const ACCEL& a, USHORT fs, bool shift_free) {
    const bool shift = fs & KC_SHIFT, ctrl = fs & KC_CTRL, alt = fs & KC_ALT;
    const bool want_shift = a.fs & AF_SHIFT;
    return ctrl == bool(a.fs & AF_CONTROL) && alt == bool(a.fs & AF_ALT) &&
           (shift == want_shift || (shift_free && !want_shift));
}

bool character_matches(USHORT key, const CharMessage& k) {
    const USHORT typed = k.fs & KC_CHAR ? k.ch : 0;
    if (typed && lower_ascii(typed) == lower_ascii(key))
        return true;
    if (is_alphanumeric(typed) || !(k.fs & KC_SCANCODE))
        return false;
    const char base = unmodified_character(k.scan);
    return base && USHORT(base) == lower_ascii(key);
}

bool matches(const ACCEL& a, const CharMessage& k) {
    if (a.fs & AF_VIRTUALKEY)
        return (k.fs & KC_VIRTUALKEY) && k.vk == a.key && modifiers_match(a, k.fs, false);
    if (a.fs & AF_SCANCODE)
        return (k.fs & KC_SCANCODE) && k.scan == a.key && modifiers_match(a, k.fs, false);
    if (a.fs & AF_CHAR)
        return character_matches(a.key, k) && modifiers_match(a, k.fs, true);
    return false;
}

} // namespace

char unmodified_character(UCHAR scan) {
    if (scan < kFirstScan || std::size_t(scan - kFirstScan) >= kMainBlock.size())
        return 0;
    return kMainBlock[scan - kFirstScan];
}

const ACCEL* match_accelerator(std::span<const ACCEL> table, const CharMessage& stroke) {
    if (stroke.fs & KC_KEYUP)
        return nullptr;
    for (const ACCEL& a : table)
        if (matches(a, stroke))
            return &a;
    return nullptr;
}

} // namespace pm::menus
