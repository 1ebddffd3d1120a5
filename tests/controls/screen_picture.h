// Helpers for the programs and tests that draw windows to look at them: a client that paints
// itself white, and the headless screen written as a PNG.
#pragma once

#include "host/headless/headless_host.h"
#include "pm/pmtypes.h"

namespace pm::testing {

// A window procedure whose windows paint themselves white and do nothing else.
MRESULT EXPENTRY white_client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Writes the composed screen of `host` (over a teal desktop) to `path`; false on failure.
bool write_screen_png(const HeadlessHost& host, const char* path);

} // namespace pm::testing
