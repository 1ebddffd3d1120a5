// The clipboard's items, sessions and announcements.
#include "clipboard/clipboard.h"

#include "base/utf8.h"
#include "pm/pmclip.h"

#include <cassert>
#include <cstring>
#include <utility>

namespace pm {
namespace {

// Counts one level of WM_DRAWCLIPBOARD handling for as long as the send takes.
class AnnouncementScope {
public:
    explicit AnnouncementScope(int& depth) : depth_(depth) { ++depth_; }
    ~AnnouncementScope() { --depth_; }
    AnnouncementScope(const AnnouncementScope&) = delete;
    AnnouncementScope& operator=(const AnnouncementScope&) = delete;

private:
    int& depth_;
};

} // namespace

Clipboard::Clipboard(std::unique_ptr<ClipboardLinks> links) : links_(std::move(links)) {
    assert(links_);
}

Clipboard::~Clipboard() = default;

Status Clipboard::check_open_by(HAB hab) const {
    if (hab == NULLHANDLE)
        return Error{PMERR_INVALID_HAB};
    if (!session_ || session_->owner != hab)
        return Error{PMERR_CLIPBOARD_NOT_OPEN};
    return {};
}

Status Clipboard::open(HAB hab) {
    if (hab == NULLHANDLE)
        return Error{PMERR_INVALID_HAB};
    if (session_ && session_->owner != hab)
        return Error{PMERR_CLIPBOARD_ALREADY_OPEN};
    if (!session_)
        session_ = Session{hab};
    ++session_->depth;
    return {};
}

Status Clipboard::close(HAB hab) {
    if (Status open = check_open_by(hab); !open)
        return open;
    if (--session_->depth > 0)
        return {};
    const Session ended = *std::exchange(session_, std::nullopt);
    retired_.clear();
    // A desktop change that came in meanwhile is newer than whatever this session wrote.
    if (!pending_) {
        if (ended.text_changed)
            publish_text(announcing_ > 0 ? ClipboardWriteKind::Automatic
                                         : ClipboardWriteKind::Ordinary);
        if (ended.contents_changed && announcing_ == 0)
            announce();
    }
    deliver_desktop_changes();
    return {};
}

void Clipboard::retire(std::map<ULONG, Item>::iterator it) {
    retired_.push_back(std::move(it->second));
    items_.erase(it);
}

Status Clipboard::empty(HAB hab) {
    if (Status open = check_open_by(hab); !open)
        return open;
    if (items_.empty())
        return {};
    session_->contents_changed = true;
    session_->text_changed |= items_.contains(CF_TEXT);
    while (!items_.empty())
        retire(items_.begin());
    return {};
}

Clipboard::Item Clipboard::item_of(SharedText text) {
    const std::string_view bytes = *text;
    return Item{text, text, bytes};
}

Status Clipboard::set_data(HAB hab, ULONG format, std::string data) {
    // A text ends at its first zero, so that text_length is its C string's length.
    if (format == CF_TEXT || format == CF_DSPTEXT)
        data.resize(std::strlen(data.c_str()));
    Item item = item_of(std::make_shared<const std::string>(std::move(data)));
    return set_data(hab, format, std::move(item.keeper), std::move(item.pages), item.bytes);
}

Status Clipboard::set_data(HAB hab, ULONG format, std::shared_ptr<const void> keeper,
                           std::shared_ptr<const void> pages, std::string_view bytes) {
    if (Status open = check_open_by(hab); !open)
        return open;
    if (format == 0)
        return Error{PMERR_INVALID_FORMAT};
    if (auto it = items_.find(format); it != items_.end())
        retire(it);
    // The marker speaks of the desktop's text only, not of one written here.
    if (auto marker = items_.find(CF_AUTOMATICWRITE); format == CF_TEXT && marker != items_.end())
        retire(marker);
    items_.emplace(format, Item{std::move(keeper), std::move(pages), bytes});
    session_->contents_changed = true;
    session_->text_changed |= format == CF_TEXT;
    return {};
}

Result<const char*> Clipboard::query_data(HAB hab, ULONG format) const {
    if (Status open = check_open_by(hab); !open)
        return Error{open.error()};
    const auto it = items_.find(format);
    if (it == items_.end())
        return Error{PMERR_INVALID_FORMAT};
    return it->second.bytes.data();
}

bool Clipboard::has_format(ULONG format) const {
    return items_.contains(format);
}

std::optional<std::size_t> Clipboard::text_length(const char* address) const {
    for (ULONG format : {CF_TEXT, CF_DSPTEXT}) {
        const auto it = items_.find(format);
        if (it != items_.end() && it->second.bytes.data() == address)
            return it->second.bytes.size();
    }
    return std::nullopt;
}

Result<ULONG> Clipboard::next_format(HAB hab, ULONG after) const {
    if (Status open = check_open_by(hab); !open)
        return Error{open.error()};
    const auto it = items_.upper_bound(after);
    return it == items_.end() ? ULONG{0} : it->first;
}

Status Clipboard::set_viewer(HWND hwnd) {
    if (hwnd != NULLHANDLE && !links_->is_window(hwnd))
        return Error{PMERR_INVALID_HWND};
    viewer_ = hwnd;
    return {};
}

HWND Clipboard::viewer() {
    if (viewer_ != NULLHANDLE && !links_->is_window(viewer_))
        viewer_ = NULLHANDLE;
    return viewer_;
}

void Clipboard::on_desktop_text_changed(SharedText text, DesktopTextForm form,
                                        bool automatic_write) {
    // Only the latest desktop change matters: it replaces the whole contents anyway.
    pending_ = DesktopChange{std::move(text), form, automatic_write};
    deliver_desktop_changes();
}

void Clipboard::publish_text(ClipboardWriteKind kind) {
    const auto it = items_.find(CF_TEXT);
    // The desktop has no "no text" of ours to show: an emptied CF_TEXT becomes an empty text.
    // The item goes as it is: its desktop form is made by the host, off pm's thread.
    links_->set_desktop_text(it == items_.end() ? OutgoingText::of({})
                                                : OutgoingText{it->second.pages, it->second.bytes},
                             kind);
}

void Clipboard::announce() {
    assert(announcing_ == 0);
    const HWND to = viewer();
    if (to == NULLHANDLE)
        return;
    AnnouncementScope scope(announcing_);
    links_->send_draw_clipboard(to);
}

void Clipboard::deliver_desktop_changes() {
    // A desktop change is applied only while no session is open (it would pull the items away
    // from under their reader) and no announcement is handled (the viewer is told of one change
    // at a time, after it has finished with the previous one).
    while (pending_ && !session_ && announcing_ == 0) {
        // The desktop's text as it came and the items it replaces go once the viewer has been
        // told: freeing a large text takes milliseconds that the announcement need not wait for.
        const DesktopChange change = *std::exchange(pending_, std::nullopt);
        const std::map<ULONG, Item> replaced = apply_desktop_change(change);
        announce();
    }
}

std::map<ULONG, Clipboard::Item> Clipboard::apply_desktop_change(const DesktopChange& change) {
    std::map<ULONG, Item> replaced = std::exchange(items_, {});
    if (change.text && change.form == DesktopTextForm::CfText) {
        assert(change.text->find('\0') == std::string::npos);
        items_.emplace(CF_TEXT, item_of(change.text));
    } else if (change.text) {
        // CF_TEXT is a C string of CR LF lines: a NUL would hide the rest of the text from every
        // reader, so it is carried as a visible U+2400 instead.
        items_.emplace(CF_TEXT, item_of(std::make_shared<const std::string>(utf8::normalize(
                                    *change.text, utf8::LineEnd::CrLf, utf8::NulByte::Symbol))));
    }
    if (change.automatic_write)
        items_.emplace(CF_AUTOMATICWRITE, item_of(std::make_shared<const std::string>()));
    return replaced;
}

} // namespace pm
