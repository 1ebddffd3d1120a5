// Turning the host's input events into PM's input messages for the right window.
#pragma once

#include "host/host.h"
#include "pm/pmtypes.h"

#include <deque>

namespace pm::wm {

// Whether the event is user input (queued and translated in order) rather than a
// notification that pm acts on at once.
bool is_input_event(const HostEvent& event);
// Appends the messages one input event makes, addressed as focus, capture and the pointer are
// now: keys to the focus window (else the active window), the mouse to the capture window,
// else the window under the pointer. A press on a window of an inactive top-level window
// activates it first. Drops input that no enabled window can take.
void translate_input(const HostEvent& event, std::deque<QMSG>& out);

} // namespace pm::wm
