// pm's system clipboard: one item per format, the viewer, and when a change is announced.
#pragma once

#include "base/clipboard_write_kind.h"
#include "base/desktop_text_form.h"
#include "base/outgoing_text.h"
#include "base/shared_text.h"
#include "core/result.h"
#include "core/service.h"
#include "pm/pmtypes.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pm {

// What the clipboard needs from the rest of the window system. The System's links reach the
// window manager and the host; a test records the calls instead.
class ClipboardLinks {
public:
    virtual ~ClipboardLinks() = default;
    virtual bool is_window(HWND hwnd) = 0;
    // Sends WM_DRAWCLIPBOARD (mp1 = mp2 = 0) and returns when the viewer's procedure has.
    virtual void send_draw_clipboard(HWND viewer) = 0;
    // Our plain text changed: CF_TEXT as it is, whose desktop_form() goes to the desktop's
    // clipboard, marked as an automatic write when `kind` says so.
    virtual void set_desktop_text(OutgoingText cf_text, ClipboardWriteKind kind) = 0;
};

// The clipboard's state machine. Every call runs on pm's one thread.
//
// Announcements: the viewer is sent WM_DRAWCLIPBOARD after the last close of a session that
// changed the contents, and after a desktop change has been applied. While the viewer handles
// one (it may open, read and write the clipboard), nothing is announced: that is what keeps a
// viewer that writes back what it was told from looping. A text written then is that write-back,
// made on the program's own, and goes to the desktop as an automatic write.
//
// Desktop changes replace the contents (the other formats go, CF_TEXT becomes the desktop's
// text, repaired, with CR LF line ends). One that arrives while the clipboard is open or an
// announcement is being handled waits until both are over; it is newer than what the session
// wrote, so the session's text then does not go to the desktop, and both clipboards end equal.
class Core;

class Clipboard : public Service {
public:
    // The clipboard of `core`: linked to its window manager and its host, and the receiver of
    // its host's desktop clipboard changes (clipboard_links.cpp).
    explicit Clipboard(Core& core);
    explicit Clipboard(std::unique_ptr<ClipboardLinks> links);
    ~Clipboard() override;
    // Callers hold addresses of the items, so the clipboard stays where it was built.
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    Status open(HAB hab);
    Status close(HAB hab);
    Status empty(HAB hab);
    // The clipboard keeps `data` as the item of `format`, with a zero behind it.
    Status set_data(HAB hab, ULONG format, std::string data);
    // The clipboard keeps `bytes` (a zero behind them) where they are, as the item of `format`,
    // and `keeper` with them for as long as the item is readable: a given memory block stays
    // the item, so that a large text is never copied on its way in. `pages` keeps the bytes
    // readable too, and may be let go on any thread: the desktop is served from them.
    Status set_data(HAB hab, ULONG format, std::shared_ptr<const void> keeper,
                    std::shared_ptr<const void> pages, std::string_view bytes);
    // The item's bytes, zero-terminated, valid until the last close; PMERR_INVALID_FORMAT when
    // there is none.
    Result<const char*> query_data(HAB hab, ULONG format) const;
    bool has_format(ULONG format) const;
    // The length of the text item (CF_TEXT, CF_DSPTEXT) whose bytes start at `address`, an
    // address query_data handed out; nullopt for any other address. A text item's bytes hold no
    // zero, so this is the C string's length, which tens of megabytes take milliseconds to find.
    std::optional<std::size_t> text_length(const char* address) const;
    // The first format above `after`, or 0 when there is none.
    Result<ULONG> next_format(HAB hab, ULONG after) const;

    Status set_viewer(HWND hwnd);
    // NULLHANDLE when there is none or it has been destroyed.
    HWND viewer();

    // Another program changed the desktop's clipboard: its text as the host got it (any bytes,
    // LF line ends expected but not relied on), null when it holds no text. A text the host has
    // made CF_TEXT already becomes the item as it is, shared with the host. `automatic_write`:
    // the desktop's text is another program's automatic write; a CF_AUTOMATICWRITE item says so.
    void on_desktop_text_changed(SharedText text, DesktopTextForm form = DesktopTextForm::AsFetched,
                                 bool automatic_write = false);

private:
    struct Session {
        HAB owner = NULLHANDLE;
        int depth = 0;
        bool contents_changed = false;
        bool text_changed = false;
    };
    struct DesktopChange {
        SharedText text;
        DesktopTextForm form;
        bool automatic_write;
    };
    // An item's bytes stay where they are, held by their keeper (a text on the heap or a given
    // memory block's access, which is pm's thread's), so that an address handed out stays put
    // when the item is replaced and retired; `pages` holds them for any thread.
    struct Item {
        std::shared_ptr<const void> keeper;
        std::shared_ptr<const void> pages;
        std::string_view bytes; // a zero behind them
    };
    static Item item_of(SharedText text);

    Status check_open_by(HAB hab) const;
    void retire(std::map<ULONG, Item>::iterator it);
    void publish_text(ClipboardWriteKind kind);
    void announce();
    void deliver_desktop_changes();
    // Returns the items it replaced.
    std::map<ULONG, Item> apply_desktop_change(const DesktopChange& change);

    std::unique_ptr<ClipboardLinks> links_;
    std::map<ULONG, Item> items_;
    // Items replaced or emptied while open: kept until the last close, as queried addresses are
    // promised to stay readable until then.
    std::vector<Item> retired_;
    std::optional<Session> session_;
    std::optional<DesktopChange> pending_;
    HWND viewer_ = NULLHANDLE;
    // Depth of WM_DRAWCLIPBOARD handling in progress.
    int announcing_ = 0;
};

// The current System's clipboard's text_length, for the edit control's insert (clipboard_api.cpp).
std::optional<std::size_t> clipboard_text_length(const char* address);

} // namespace pm
