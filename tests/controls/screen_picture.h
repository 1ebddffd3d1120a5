// The main of the picture programs (frame_picture, controls_picture): a fresh window system
// on a headless screen, the program's windows, and the composed screen written as a PNG.
#pragma once

#include "base/geometry.h"
#include "pm/pmtypes.h"

namespace pm::testing {

// Checks the command line (one argument: the PNG to write), makes a System on a headless
// screen of `screen` pixels with an anchor block and a queue, calls `build`, runs the loop
// until idle and writes the screen over a dark cyan desktop. Returns main's exit code.
int write_screen_picture(int argc, char** argv, const char* program, Size screen,
                         void (*build)(HAB hab));

// A window procedure whose windows paint themselves white and do nothing else.
MRESULT EXPENTRY white_client_proc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

} // namespace pm::testing
