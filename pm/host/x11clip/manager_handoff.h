// Asks an ICCCM clipboard manager to take over our CLIPBOARD text (SAVE_TARGETS).
#pragma once

#include "x_connection.h"

#include <optional>

namespace pm::x11 {

enum class ManagerAnswer { Saved, Refused };

// Sends the SAVE_TARGETS request; false when no clipboard manager is running. The manager then
// converts CLIPBOARD like any requestor (so we keep serving) and answers with a SelectionNotify.
bool ask_manager_to_save(XConnection& x);

// The manager's answer when notify is it; nullopt for any other SelectionNotify.
std::optional<ManagerAnswer> manager_answer(const XConnection& x,
                                            const xcb_selection_notify_event_t& notify);

} // namespace pm::x11
