// The requestor side of the clipboard manager protocol.
#include "manager_handoff.h"

namespace pm::x11 {

bool ask_manager_to_save(XConnection& x) {
    const Atoms& a = x.atoms();
    if (x.selection_owner(a.clipboard_manager) == XCB_NONE) {
        return false;
    }
    const std::optional<xcb_timestamp_t> now = x.server_time();
    if (!now) {
        return false;
    }
    // Only UTF8_STRING is offered for saving: every saved target is one more full copy of the
    // text over the wire, and every reader of text asks for UTF8_STRING first. And the marker
    // (the agent marks what it hands on), so that the manager's copy is no new one either.
    const xcb_atom_t saved[] = {a.utf8_string, a.automatic_write};
    xcb_change_property(x.get(), XCB_PROP_MODE_REPLACE, x.window(), a.handoff_property,
                        XCB_ATOM_ATOM, 32, 2, saved);
    xcb_convert_selection(x.get(), x.window(), a.clipboard_manager, a.save_targets,
                          a.handoff_property, *now);
    x.flush();
    return true;
}

std::optional<ManagerAnswer> manager_answer(const XConnection& x,
                                            const xcb_selection_notify_event_t& notify) {
    const Atoms& a = x.atoms();
    if (notify.requestor != x.window() || notify.selection != a.clipboard_manager ||
        notify.target != a.save_targets) {
        return std::nullopt;
    }
    return notify.property == XCB_NONE ? ManagerAnswer::Refused : ManagerAnswer::Saved;
}

} // namespace pm::x11
