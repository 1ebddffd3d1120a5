// Large text buffers backed by huge pages where the system offers them.
#include "base/large_text.h"

#include <cstdint>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#endif

namespace pm {
namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
// Below two huge pages the aligned part of a buffer may hold none, and faults cost little.
constexpr std::size_t kLargeText = 2 * kHugePage;

// Asks for huge pages under the whole huge pages inside [begin, begin + bytes). Only advice:
// where the system declines, the text is written on ordinary pages.
void advise_huge_pages([[maybe_unused]] char* begin, [[maybe_unused]] std::size_t bytes) {
#ifdef MADV_HUGEPAGE
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t low = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t high = (start + bytes) & ~(kHugePage - 1);
    if (high > low)
        madvise(reinterpret_cast<void*>(low), high - low, MADV_HUGEPAGE);
#endif
}

} // namespace

std::string reserve_large_text(std::size_t bytes) {
    std::string text;
    text.reserve(bytes);
    if (bytes >= kLargeText)
        advise_huge_pages(text.data(), text.capacity());
    return text;
}

} // namespace pm
