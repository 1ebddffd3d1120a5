// The Prf* calls: PM's profile API over the System's profiles, with PM's buffer rules.
#include "core/api.h"
#include "pm/pmshl.h"
#include "profile/profiles.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

using pm::api::fail;

namespace {

// Turns C-style profile calls into requests on the Profiles service and brings the answers back by
// PM's buffer rules. Null names become nullopt in name_arg; reads go through query and writes
// through write_value. What a read returns is then copied into the caller's buffer, parsed as a
// number or reported as a size, and its error goes to fail together with the call's failure value.
// No state is kept here between calls.
pm::OptionalName name_arg(PCSZ name) {
    return name ? pm::OptionalName(name) : std::nullopt;
}

// Null when there is no core, so each caller tests the result before using it.
pm::Profiles* profiles() {
    pm::Core* core = pm::api::core();
    return core ? &core->service<pm::Profiles>() : nullptr;
}

pm::Result<std::string> query(HINI hini, PCSZ app, PCSZ key) {
    pm::Profiles* p = profiles();
    if (!p)
        return pm::Error{PMERR_INVALID_INI_FILE_HANDLE};
    return p->query(hini, name_arg(app), name_arg(key));
}

// A nullopt value stands for a null data pointer and differs from an empty view, which is a value
// of zero bytes.
BOOL write_value(HINI hini, PCSZ app, PCSZ key, std::optional<std::string_view> value) {
    pm::Profiles* p = profiles();
    if (!p)
        return FALSE;
    return pm::api::to_bool(p->write(hini, name_arg(app), name_arg(key), value));
}

// Copies as much of `bytes` as fits; returns the count copied.
ULONG copy_out(std::string_view bytes, PVOID buffer, ULONG room) {
    // The smaller count is taken in size_t, so a large size is not cut down to ULONG before the
    // comparison.
    const std::size_t n = std::min<std::size_t>(bytes.size(), room);
    std::memcpy(buffer, bytes.data(), n);
    return static_cast<ULONG>(n);
}

// A zero-terminated copy cut to the buffer; the count includes the terminator.
ULONG copy_string(std::string_view text, PVOID buffer, ULONG room) {
    // `room` must be at least 1, or room - 1 would wrap around. For "hello" and a room of 4 this
    // copies "hel", adds the zero and returns 4.
    const ULONG n = copy_out(text.substr(0, room - 1), buffer, room - 1);
    static_cast<char*>(buffer)[n] = '\0';
    return n + 1;
}

// The value as PM reads it as a string: up to its first zero byte.
std::string_view as_c_string(const std::string& value) {
    return std::string_view(value.c_str());
}

// Optional spaces and sign, then decimal digits; 0 without digits, held to the LONG range.
LONG leading_number(std::string_view text) {
    // Blank text gives npos, which the minimum turns into the text's size so that remove_prefix
    // stays in range.
    const std::size_t start = std::min(text.find_first_not_of(" \t"), text.size());
    text.remove_prefix(start);
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    // This also stops a second sign, which from_chars would take when it is a minus: "--5" gives 0
    // and not a number.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return 0;
    long long value = 0;
    // Parsing ends at the first character that is not a digit, so "12abc" gives 12.
    const auto ec = std::from_chars(text.data(), text.data() + text.size(), value).ec;
    constexpr LONG kMin = std::numeric_limits<LONG>::min();
    constexpr LONG kMax = std::numeric_limits<LONG>::max();
    // On overflow from_chars leaves `value` at 0, so the limit is chosen by the sign alone.
    if (ec == std::errc::result_out_of_range)
        return negative ? kMin : kMax;
    value = negative ? -value : value;
    // A number that fits long long but not LONG is held at the nearer limit.
    return static_cast<LONG>(std::clamp<long long>(value, kMin, kMax));
}

} // namespace

ULONG PrfQueryProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszDefault, PVOID pBuffer,
                            ULONG cchBufferMax) {
    // A size of 0 has to be refused before copy_string takes 1 from it.
    if (!pBuffer || cchBufferMax == 0)
        return fail(PMERR_INVALID_PARAMETER, ULONG{0});
    const pm::Result<std::string> value = query(hini, pszApp, pszKey);
    // Without an application or key name the answer is handled as a list with zeros inside, so it
    // is copied raw. as_c_string would end it after the first name. A list that is too long is cut
    // without a terminator being added.
    if (value && (!pszApp || !pszKey))
        return copy_out(value.value(), pBuffer, cchBufferMax);
    if (value)
        return copy_string(as_c_string(value.value()), pBuffer, cchBufferMax);
    // The default stands in for a value that is not found; other errors return 0 even when a
    // default was given.
    if (value.error() == PMERR_NOT_FOUND && pszDefault)
        return copy_string(pszDefault, pBuffer, cchBufferMax);
    return fail(value.error(), ULONG{0});
}

LONG PrfQueryProfileInt(HINI hini, PCSZ pszApp, PCSZ pszKey, LONG sDefault) {
    if (!pszApp || !pszKey)
        return fail(PMERR_INVALID_PARAMETER, sDefault);
    const pm::Result<std::string> value = query(hini, pszApp, pszKey);
    // The default answers every failed read, but a value that exists and holds no number gives 0.
    if (!value)
        return fail(value.error(), sDefault);
    return leading_number(as_c_string(value.value()));
}

BOOL PrfQueryProfileSize(HINI hini, PCSZ pszApp, PCSZ pszKey, PULONG pulReqLen) {
    if (!pulReqLen)
        return fail(PMERR_INVALID_PARAMETER, FALSE);
    const pm::Result<std::string> value = query(hini, pszApp, pszKey);
    if (!value)
        return fail(value.error(), FALSE);
    *pulReqLen = static_cast<ULONG>(value.value().size());
    return TRUE;
}

BOOL PrfQueryProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pBuffer,
                         PULONG pulBufferLength) {
    if (!pulBufferLength || (!pBuffer && *pulBufferLength != 0))
        return fail(PMERR_INVALID_PARAMETER, FALSE);
    const pm::Result<std::string> value = query(hini, pszApp, pszKey);
    if (!value)
        return fail(value.error(), FALSE);
    const std::string& bytes = value.value();
    *pulBufferLength = copy_out(bytes, pBuffer, *pulBufferLength);
    // A short buffer still receives what fits: for 10 bytes and a buffer of 4, the first 4 are
    // copied, the length becomes 4 and the call fails. The full size has to be asked for with
    // PrfQueryProfileSize.
    if (*pulBufferLength < bytes.size())
        return fail(PMERR_BUFFER_TOO_SMALL, FALSE);
    return TRUE;
}

BOOL PrfWriteProfileString(HINI hini, PCSZ pszApp, PCSZ pszKey, PCSZ pszData) {
    if (!pszData)
        return write_value(hini, pszApp, pszKey, std::nullopt);
    // The terminator is stored with the string, so "abc" takes four bytes and PrfQueryProfileSize
    // reports 4.
    return write_value(hini, pszApp, pszKey, std::string_view(pszData, std::strlen(pszData) + 1));
}

BOOL PrfWriteProfileData(HINI hini, PCSZ pszApp, PCSZ pszKey, PVOID pData, ULONG cchDataLen) {
    if (!pData)
        return write_value(hini, pszApp, pszKey, std::nullopt);
    // The bytes are stored as given, with no terminator added and zeros inside them kept.
    return write_value(hini, pszApp, pszKey,
                       std::string_view(static_cast<const char*>(pData), cchDataLen));
}

HINI PrfOpenProfile(HAB, PCSZ pszFileName) {
    pm::Profiles* p = profiles();
    if (!p)
        return NULLHANDLE;
    if (!pszFileName)
        return fail(PMERR_INVALID_PARAMETER, HINI{NULLHANDLE});
    const pm::Result<HINI> ini = p->open(pszFileName);
    return ini ? ini.value() : fail(ini.error(), HINI{NULLHANDLE});
}

BOOL PrfCloseProfile(HINI hini) {
    pm::Profiles* p = profiles();
    return p ? pm::api::to_bool(p->close(hini)) : FALSE;
}
