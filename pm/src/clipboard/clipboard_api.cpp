// The clipboard's PM API: anchor blocks and data addresses checked, then handed to pm::Clipboard.
#include "clipboard/clipboard.h"

#include "core/api.h"
#include "memory/memory_block.h"
#include "memory/memory_manager.h"
#include "pm/pmclip.h"
#include "pm/pmdos.h"

#include <cstring>
#include <limits>

namespace pm {
namespace {

// The clipboard of the current System when `hab` is its anchor block; nullptr otherwise, with
// PMERR_INVALID_HAB recorded when there is a System to record it in.
Clipboard* clipboard_for(HAB hab) {
    Core* core = api::core();
    if (!core)
        return nullptr;
    if (hab == NULLHANDLE || hab != core->anchor())
        return api::fail(PMERR_INVALID_HAB, nullptr);
    return &core->service<Clipboard>();
}

bool readable(const MemoryDescription& pages) {
    return pages.error == MemoryError::None && (pages.flags & PAG_COMMIT) != 0 &&
           (pages.flags & PAG_GUARD) == 0 && (pages.flags & (PAG_READ | PAG_WRITE)) != 0;
}

// The bytes that can be read from `address` on without a fault: the committed, readable pages
// that follow it inside its block. Empty when `address` is not in readable pm memory, which is
// how a bad address is refused instead of read.
std::string_view readable_from(const MemoryManager& memory, const char* address) {
    constexpr std::size_t kWholeBlock = std::numeric_limits<std::size_t>::max();
    const auto start = reinterpret_cast<std::uintptr_t>(address);
    std::uintptr_t end = start - start % MemoryBlock::kPageSize;
    for (;;) {
        const auto* page = reinterpret_cast<const void*>(end);
        const MemoryDescription pages = memory.query(page, kWholeBlock);
        // A block's first page past the start belongs to the next block.
        if (!readable(pages) || pages.bytes == 0 || (end > start && (pages.flags & PAG_BASE) != 0))
            break;
        end += pages.bytes;
    }
    return end > start ? std::string_view(address, end - start) : std::string_view();
}

bool is_text_format(ULONG format) {
    return format == CF_TEXT || format == CF_DSPTEXT;
}

// An item's bytes: a text up to its terminating zero (or to the end of its readable pages, when
// it has none there), any other format's bytes to the end of its pages.
std::string_view item_bytes(std::string_view readable, ULONG format) {
    if (is_text_format(format)) {
        if (const void* nul = std::memchr(readable.data(), 0, readable.size()))
            return readable.substr(0, static_cast<const char*>(nul) - readable.data());
    }
    return readable;
}

// A text in a shared block of its own, ended by a zero inside it, becomes the item where it is,
// the block held by the clipboard as a give would: the giver's DosFreeMem then drops only the
// giver's access. Anything else is copied.
Status set_item(Clipboard& clip, MemoryManager& memory, HAB hab, ULONG format,
                std::string_view readable) {
    const std::string_view bytes = item_bytes(readable, format);
    if (is_text_format(format) && bytes.size() < readable.size()) {
        if (std::shared_ptr<const std::byte> block = memory.keep(readable.data()))
            return clip.set_data(hab, format, std::move(block), memory.pages(readable.data()),
                                 bytes);
    }
    return clip.set_data(hab, format, std::string(bytes));
}

} // namespace

std::optional<std::size_t> clipboard_text_length(const char* address) {
    Core* core = api::core();
    return core ? core->service<Clipboard>().text_length(address) : std::nullopt;
}

} // namespace pm

using namespace pm;

BOOL WinOpenClipbrd(HAB hab) {
    Clipboard* clip = clipboard_for(hab);
    return clip ? api::to_bool(clip->open(hab)) : FALSE;
}

BOOL WinCloseClipbrd(HAB hab) {
    Clipboard* clip = clipboard_for(hab);
    return clip ? api::to_bool(clip->close(hab)) : FALSE;
}

BOOL WinEmptyClipbrd(HAB hab) {
    Clipboard* clip = clipboard_for(hab);
    return clip ? api::to_bool(clip->empty(hab)) : FALSE;
}

BOOL WinSetClipbrdData(HAB hab, ULONGPTR ulData, ULONG fmt, ULONG rgfFmtInfo) {
    Clipboard* clip = clipboard_for(hab);
    if (!clip)
        return FALSE;
    if (rgfFmtInfo != CFI_POINTER)
        return api::fail(PMERR_INVALID_FLAG, FALSE);
    MemoryManager& memory = api::core()->service<MemoryManager>();
    const std::string_view readable = readable_from(memory, reinterpret_cast<const char*>(ulData));
    if (readable.empty())
        return api::fail(PMERR_INVALID_PARAMETER, FALSE);
    return api::to_bool(set_item(*clip, memory, hab, fmt, readable));
}

ULONGPTR WinQueryClipbrdData(HAB hab, ULONG fmt) {
    Clipboard* clip = clipboard_for(hab);
    if (!clip)
        return 0;
    const Result<const char*> data = clip->query_data(hab, fmt);
    if (!data)
        return api::fail(data.error(), ULONGPTR{0});
    return reinterpret_cast<ULONGPTR>(data.value());
}

BOOL WinQueryClipbrdFmtInfo(HAB hab, ULONG fmt, PULONG prgfFmtInfo) {
    Clipboard* clip = clipboard_for(hab);
    if (!clip)
        return FALSE;
    if (!prgfFmtInfo)
        return api::fail(PMERR_INVALID_PARAMETER, FALSE);
    if (!clip->has_format(fmt))
        return api::fail(PMERR_INVALID_FORMAT, FALSE);
    *prgfFmtInfo = CFI_POINTER;
    return TRUE;
}

ULONG WinEnumClipbrdFmts(HAB hab, ULONG fmt) {
    Clipboard* clip = clipboard_for(hab);
    if (!clip)
        return 0;
    const Result<ULONG> next = clip->next_format(hab, fmt);
    return next ? next.value() : api::fail(next.error(), ULONG{0});
}

BOOL WinSetClipbrdViewer(HAB hab, HWND hwndNewClipViewer) {
    Clipboard* clip = clipboard_for(hab);
    return clip ? api::to_bool(clip->set_viewer(hwndNewClipViewer)) : FALSE;
}

HWND WinQueryClipbrdViewer(HAB hab) {
    Clipboard* clip = clipboard_for(hab);
    return clip ? clip->viewer() : NULLHANDLE;
}
